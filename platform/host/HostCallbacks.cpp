/*
 * Receives events from the host and passes them to the listener registered in the matching slot.
 * Simple events give toSlot() the slot and a small function that calls the listener; the xwalk
 * load events go straight to deliver(), which posts to the current frame loop. Two entry points
 * return a value to the host and so cannot always wait for a later frame. The frame loop can be
 * exchanged at run time, so it is read and written under _mutex.
 */
#include "host/HostCallbacks.h"

#include "host/EngineFrameLoop.h"
#include "host/HostDebugLog.h"

HostCallbacks* HostCallbacks::sharedInstance() {
    // Created on first use and never destroyed, so host calls that arrive while the process ends
    // still find a valid object.
    static HostCallbacks* instance = new HostCallbacks();
    return instance;
}

HostCallbacks::HostCallbacks() : _loop(std::make_shared<EngineFrameLoop>()) {}

void HostCallbacks::setFrameLoop(std::shared_ptr<HostFrameLoop> loop) {
    std::lock_guard<std::mutex> lock(_mutex);
    _loop = std::move(loop);
}

// Returns a shared copy, so the loop a caller is using stays alive even if setFrameLoop() replaces
// it meanwhile.
std::shared_ptr<HostFrameLoop> HostCallbacks::frameLoop() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _loop;
}

// Leaves the frame loop in place. An xwalk load event posted earlier still runs, but reads its
// slots only then and finds them empty.
void HostCallbacks::resetSlots() {
    _appEvents.reset();
    _localization.reset();
    _keyboard.reset();
    _compass.reset();
    _banner.reset();
    _radio.reset();
    _plainWebView.reset();
    _gameWebView.reset();
    _avatarWebView.reset();
    _mmo.reset();
    _minigame.reset();
}

void HostCallbacks::deliver(std::function<void()> fn) {
    std::shared_ptr<HostFrameLoop> loop = frameLoop();
    // The constructor installs a loop, so this case arises after setFrameLoop() was given null.
    // The call is logged and lost, not kept for a later loop.
    if (!loop) {
        HostDebugLog::sharedInstance()->write("host callback dropped: no frame loop yet");
        return;
    }
    // Posted outside the lock: frameLoop() has released _mutex by now, so a loop may call back
    // into this object from post().
    loop->post(std::move(fn));
}

void HostCallbacks::nativeOnBackKeyPressed() {
    toSlot(_appEvents, [](HostAppEventsListener& l) { l.onHostBackKeyPressed(); });
}

void HostCallbacks::nativeOnWillEnterBackground() {
    toSlot(_appEvents, [](HostAppEventsListener& l) { l.onHostWillEnterBackground(); });
}

void HostCallbacks::nativeOnDidEnterForeground() {
    toSlot(_appEvents, [](HostAppEventsListener& l) { l.onHostDidEnterForeground(); });
}

void HostCallbacks::nativeSetCredentialsAfterRegister(const std::string& user, const std::string& password) {
    toSlot(_appEvents,
           [user, password](HostAppEventsListener& l) { l.onHostCredentialsAfterRegister(user, password); });
}

std::string HostCallbacks::nativeGetLocalizedString(const std::string& key) {
    // The host needs the text at once, so the provider is called directly on the calling thread.
    // Without a provider the key itself is returned, which leaves something to show.
    HostLocalizationProvider* provider = _localization.get();
    return provider ? provider->hostLocalizedString(key) : key;
}

bool HostCallbacks::nativeOnKeyboardInputTextChanged(int id) {
    std::shared_ptr<HostFrameLoop> loop = frameLoop();
    // On the loop's own thread the listener can be asked directly and its answer returned. From
    // another thread, waiting for a frame could block the host, so the event is passed on, the
    // answer is true, and the listener's own result is discarded. A missing listener also counts
    // as true.
    if (loop && loop->isFrameLoopThread()) {
        HostKeyboardListener* l = _keyboard.get();
        return l ? l->onHostKeyboardInputTextChanged(id) : true;
    }
    toSlot(_keyboard, [id](HostKeyboardListener& l) { l.onHostKeyboardInputTextChanged(id); });
    return true;
}

void HostCallbacks::nativeOnKeyboardInputDone(int id) {
    toSlot(_keyboard, [id](HostKeyboardListener& l) { l.onHostKeyboardInputDone(id); });
}

void HostCallbacks::nativeOnCompassUpdate(float headingDegrees) {
    toSlot(_compass, [headingDegrees](HostCompassListener& l) { l.onHostCompassUpdate(headingDegrees); });
}

void HostCallbacks::nativeOnBannerAdLoad() {
    toSlot(_banner, [](HostBannerListener& l) { l.onHostBannerAdLoad(); });
}

void HostCallbacks::nativeOnBannerAdLoadFailed() {
    toSlot(_banner, [](HostBannerListener& l) { l.onHostBannerAdLoadFailed(); });
}

void HostCallbacks::nativeOnBannerAdClick() {
    toSlot(_banner, [](HostBannerListener& l) { l.onHostBannerAdClick(); });
}

void HostCallbacks::nativeOnReadyToPlay() {
    toSlot(_radio, [](HostRadioListener& l) { l.onHostRadioReadyToPlay(); });
}

void HostCallbacks::nativeOnLoadError() {
    toSlot(_radio, [](HostRadioListener& l) { l.onHostRadioLoadError(); });
}

void HostCallbacks::nativeOnMetadataReceived(const std::string& text) {
    toSlot(_radio, [text](HostRadioListener& l) { l.onHostRadioMetadataReceived(text); });
}

void HostCallbacks::nativeOnBufferingBegan() {
    toSlot(_radio, [](HostRadioListener& l) { l.onHostRadioBufferingBegan(); });
}

void HostCallbacks::nativeOnBufferingEnded() {
    toSlot(_radio, [](HostRadioListener& l) { l.onHostRadioBufferingEnded(); });
}

void HostCallbacks::nativeWebViewOnBeginLoad() {
    // The plain web view has its own slot; the xwalk events below serve the game and avatar
    // listeners instead.
    toSlot(_plainWebView, [](HostWebViewLoadListener& l) { l.onHostWebViewBeginLoad(); });
}

void HostCallbacks::nativeWebViewOnEndLoad(bool success) {
    toSlot(_plainWebView, [success](HostWebViewLoadListener& l) { l.onHostWebViewEndLoad(success); });
}

void HostCallbacks::xwalkWebViewOnBeginLoad() {
    // One posted call serves both listeners, which fixes the order: game first, then avatar. The
    // slots are read inside it, so a listener removed before the frame is not called, and the
    // avatar slot is read after the game listener has had its chance to change it.
    deliver([this]() {
        if (HostGameWebViewListener* game = _gameWebView.get()) {
            game->onHostWebViewBeginLoad();
        }
        if (HostWebViewLoadListener* avatar = _avatarWebView.get()) {
            avatar->onHostWebViewBeginLoad();
        }
    });
}

void HostCallbacks::xwalkWebViewOnEndLoad(bool success) {
    // The success flag is copied into the call, and both listeners get the same value.
    deliver([this, success]() {
        if (HostGameWebViewListener* game = _gameWebView.get()) {
            game->onHostWebViewEndLoad(success);
        }
        // The game listener may have cleared the avatar slot meanwhile: read it only now.
        if (HostWebViewLoadListener* avatar = _avatarWebView.get()) {
            avatar->onHostWebViewEndLoad(success);
        }
    });
}

void HostCallbacks::xwalkWebViewOnNativeCall(const std::string& name, const std::string& json,
                                             const std::string& pageUrl) {
    // Only the game listener receives calls made by a page; the avatar slot is not consulted. The
    // page address goes along so that the listener can tell which page made the call.
    toSlot(_gameWebView, [name, json, pageUrl](HostGameWebViewListener& l) {
        l.onHostNativeCallFrom(name, json, pageUrl);
    });
}

void HostCallbacks::nativeOnCloseMMO() {
    toSlot(_mmo, [](HostMMOListener& l) { l.onHostCloseMMO(); });
}

void HostCallbacks::nativeOnPauseMinigame() {
    toSlot(_minigame, [](HostMinigameListener& l) { l.onHostPauseMinigame(); });
}
