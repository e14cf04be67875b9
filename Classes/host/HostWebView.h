#pragma once

#include <string>

#include "host/HostObject.h"

// One host web view, made by the activity factory of its kind and handed back with removeWebView when
// this wrapper goes. Without a host view every call does nothing and answers false. Load events and the
// pages' native calls come back through the web view slots of HostCallbacks.
class HostWebView {
public:
    enum Kind { kNormal, kProfile, kAvatar, kMMO, kMinigames };

    // `notFullScreen` only matters to kMinigames.
    explicit HostWebView(Kind kind, bool notFullScreen = false);
    ~HostWebView();
    HostWebView(const HostWebView&) = delete;
    HostWebView& operator=(const HostWebView&) = delete;

    Kind kind() const { return _kind; }
    bool hasView() const { return _view != nullptr; }

    bool setVisible(bool visible);
    // Integer pixels from the top left of the screen.
    bool setFrame(int x, int y, int width, int height);
    bool updateURL(const std::string& url);
    bool enableScroll(bool enabled);

    // The game calls of the game-capable views; false when the host view lacks them.
    bool startGame();
    bool finishGame();
    bool pauseGame();
    bool resumeGame();

private:
    bool callVoid(const char* method);

    Kind _kind;
    HostObjectPtr _view;
};
