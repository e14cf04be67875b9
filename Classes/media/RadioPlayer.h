#pragma once

#include <string>

#include "host/HostListeners.h"

class RadioPlayerObserver;

// The process's stream player: the host plays the radio stream of the service configuration; the one
// registered observer hears the host's player events. The library never fetches the stream itself.
class RadioPlayer : private HostRadioListener {
public:
    static RadioPlayer* sharedRadioPlayer();

    // Asks the host to play the configured stream; an empty address asks nothing.
    void play();
    void stop();
    // Always empty on this host: titles arrive as events.
    std::string getMetadata() const { return std::string(); }
    // Nothing to do on this host: its player streams by itself.
    void beginStreaming() {}
    // Not owned. Registers it and takes the host's radio callbacks.
    void setObserver(RadioPlayerObserver* observer);
    // Clears the registration (and the callbacks) only when `observer` is the registered one.
    void removeObserver(RadioPlayerObserver* observer);
    RadioPlayerObserver* observer() const { return observer_; }

private:
    RadioPlayer() = default;
    void onHostRadioReadyToPlay() override;
    void onHostRadioLoadError() override;
    void onHostRadioMetadataReceived(const std::string& text) override;
    void onHostRadioBufferingBegan() override;
    void onHostRadioBufferingEnded() override;

    RadioPlayerObserver* observer_ = nullptr;
};
