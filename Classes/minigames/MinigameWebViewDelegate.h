#pragma once

#include <cstdint>
#include <string>

#include "webviews/CommonNativeWebViewDelegate.h"
#include "webviews/NativeCallParams.h"

// A game page's calls, as MinigameWebView has checked them; every operation does nothing by default.
class MinigameWebViewDelegate : public CommonNativeWebViewDelegate {
public:
    // Every native call that came from the game's own page, before the named ones below.
    virtual void onNativeCall(const std::string& /*name*/, const NativeCallParams::Pairs& /*params*/) {}
    // `file`: the sound's packaged file (the game's folder + the page's relative path).
    virtual void onPlaySound(const std::string& /*file*/, bool /*loop*/) {}
    // At most once a round, and only after the page's gameInit.
    virtual void onGameOver(uint64_t /*score*/) {}
    // The page's gameInit: the game is ready.
    virtual void onMinigameEndLoad() {}
    virtual void onProgressUpdate(const std::string& /*progress*/) {}
    // The host's own pause and close buttons.
    virtual void onNativeButtonPause() {}
    virtual void onNativeButtonClose() {}
};
