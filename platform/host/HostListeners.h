#pragma once

#include <string>

// The listener interfaces of the host's callback kinds. Each kind has one process-wide slot in
// HostCallbacks; every operation runs on the frame-loop thread.

// Lifecycle, back key and the outside registration's result.
class HostAppEventsListener {
public:
    virtual ~HostAppEventsListener() = default;
    virtual void onHostBackKeyPressed() {}
    virtual void onHostWillEnterBackground() {}
    virtual void onHostDidEnterForeground() {}
    virtual void onHostCredentialsAfterRegister(const std::string& /*user*/,
                                                const std::string& /*password*/) {}
};

// Answers the host's own texts from the library's catalogue. Unlike the other kinds this one is asked
// on the host's calling thread, so an implementation must be safe to call from any thread.
class HostLocalizationProvider {
public:
    virtual ~HostLocalizationProvider() = default;
    virtual std::string hostLocalizedString(const std::string& key) = 0;
};

// The keyboard inputs, by the id their host field was made with.
class HostKeyboardListener {
public:
    virtual ~HostKeyboardListener() = default;
    // False makes the host refuse the change.
    virtual bool onHostKeyboardInputTextChanged(int id) = 0;
    virtual void onHostKeyboardInputDone(int id) = 0;
};

class HostCompassListener {
public:
    virtual ~HostCompassListener() = default;
    virtual void onHostCompassUpdate(float headingDegrees) = 0;
};

class HostBannerListener {
public:
    virtual ~HostBannerListener() = default;
    virtual void onHostBannerAdLoad() {}
    virtual void onHostBannerAdLoadFailed() {}
    virtual void onHostBannerAdClick() {}
};

class HostRadioListener {
public:
    virtual ~HostRadioListener() = default;
    virtual void onHostRadioReadyToPlay() {}
    virtual void onHostRadioLoadError() {}
    virtual void onHostRadioMetadataReceived(const std::string& /*text*/) {}
    virtual void onHostRadioBufferingBegan() {}
    virtual void onHostRadioBufferingEnded() {}
};

// Page loads of a web view (the plain slot and the avatar slot).
class HostWebViewLoadListener {
public:
    virtual ~HostWebViewLoadListener() = default;
    virtual void onHostWebViewBeginLoad() {}
    virtual void onHostWebViewEndLoad(bool /*success*/) {}
};

// The game-capable web view: its loads and the page's native calls (a name and the call's JSON text).
class HostGameWebViewListener : public HostWebViewLoadListener {
public:
    virtual void onHostNativeCall(const std::string& /*name*/, const std::string& /*json*/) {}
    // With the address of the page that made the call, where the host knows it ("" where it does not), so
    // that the listener can refuse calls from pages it did not load. Goes to onHostNativeCall by default.
    virtual void onHostNativeCallFrom(const std::string& name, const std::string& json,
                                      const std::string& /*pageUrl*/) {
        onHostNativeCall(name, json);
    }
};

// The online world's own close button.
class HostMMOListener {
public:
    virtual ~HostMMOListener() = default;
    virtual void onHostCloseMMO() = 0;
};

// The host's pause button over a minigame.
class HostMinigameListener {
public:
    virtual ~HostMinigameListener() = default;
    virtual void onHostPauseMinigame() = 0;
};
