#pragma once

#include <string>

// The player's events, on the drawing thread.
class RadioPlayerObserver {
public:
    virtual ~RadioPlayerObserver() = default;
    virtual void onReadyToPlay() = 0;
    virtual void onLoadError() = 0;
    virtual void onMetadataReceived(const std::string& text) = 0;
    virtual void onBufferingBegan() = 0;
    virtual void onBufferingEnded() = 0;
};
