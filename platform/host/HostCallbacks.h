#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "host/HostFrameLoop.h"
#include "host/HostListenerSlot.h"
#include "host/HostListeners.h"

// The host's callbacks into the library. The back ends call the native* operations from whatever thread
// the host uses; each is handed to the frame-loop thread and, there, goes to the listener in its kind's
// slot at that moment. A callback finding its slot empty is ignored. The slots are process-wide.
class HostCallbacks {
public:
    static HostCallbacks* sharedInstance();

    // Where callbacks are handed over: the engine's frame loop unless replaced. Without one they are
    // dropped.
    void setFrameLoop(std::shared_ptr<HostFrameLoop> loop);
    std::shared_ptr<HostFrameLoop> frameLoop() const;

    HostListenerSlot<HostAppEventsListener>& appEventsSlot() { return _appEvents; }
    HostListenerSlot<HostLocalizationProvider>& localizationSlot() { return _localization; }
    HostListenerSlot<HostKeyboardListener>& keyboardSlot() { return _keyboard; }
    HostListenerSlot<HostCompassListener>& compassSlot() { return _compass; }
    HostListenerSlot<HostBannerListener>& bannerSlot() { return _banner; }
    HostListenerSlot<HostRadioListener>& radioSlot() { return _radio; }
    HostListenerSlot<HostWebViewLoadListener>& plainWebViewSlot() { return _plainWebView; }
    HostListenerSlot<HostGameWebViewListener>& gameWebViewSlot() { return _gameWebView; }
    HostListenerSlot<HostWebViewLoadListener>& avatarWebViewSlot() { return _avatarWebView; }
    HostListenerSlot<HostMMOListener>& mmoSlot() { return _mmo; }
    HostListenerSlot<HostMinigameListener>& minigameSlot() { return _minigame; }
    // Empties every slot (tests, restart).
    void resetSlots();

    // Tarvelo
    void nativeOnBackKeyPressed();
    void nativeOnWillEnterBackground();
    void nativeOnDidEnterForeground();
    void nativeSetCredentialsAfterRegister(const std::string& user, const std::string& password);
    // AndroidUtils: answered at once on the calling thread; the key itself when the slot is empty.
    std::string nativeGetLocalizedString(const std::string& key);
    // KeyboardInput. On the frame-loop thread the listener answers at once; from any other thread the
    // call is handed over and the change accepted, since the host cannot wait for the next frame.
    bool nativeOnKeyboardInputTextChanged(int id);
    void nativeOnKeyboardInputDone(int id);
    // CompassReader
    void nativeOnCompassUpdate(float headingDegrees);
    // ads/BannerAd
    void nativeOnBannerAdLoad();
    void nativeOnBannerAdLoadFailed();
    void nativeOnBannerAdClick();
    // radioplayer/RadioPlayer
    void nativeOnReadyToPlay();
    void nativeOnLoadError();
    void nativeOnMetadataReceived(const std::string& text);
    void nativeOnBufferingBegan();
    void nativeOnBufferingEnded();
    // nativewebview/NativeWebView: the plain slot.
    void nativeWebViewOnBeginLoad();
    void nativeWebViewOnEndLoad(bool success);
    // nativewebview/XWalkNativeWebView: loads go to the game slot, then the avatar slot; native calls
    // to the game slot only.
    void xwalkWebViewOnBeginLoad();
    void xwalkWebViewOnEndLoad(bool success);
    // `pageUrl`: the calling page's address, "" when the host cannot tell.
    void xwalkWebViewOnNativeCall(const std::string& name, const std::string& json,
                                  const std::string& pageUrl = "");
    // nativewebview/MMOWebView and MinigameWebView
    void nativeOnCloseMMO();
    void nativeOnPauseMinigame();

private:
    HostCallbacks();
    void deliver(std::function<void()> fn);
    // Hands `call` over to the frame loop, where it runs on the slot's listener of that moment.
    template <typename Listener, typename Call>
    void toSlot(HostListenerSlot<Listener>& slot, Call call) {
        deliver([&slot, call]() {
            if (Listener* l = slot.get()) {
                call(*l);
            }
        });
    }

    mutable std::mutex _mutex;
    std::shared_ptr<HostFrameLoop> _loop;

    HostListenerSlot<HostAppEventsListener> _appEvents;
    HostListenerSlot<HostLocalizationProvider> _localization;
    HostListenerSlot<HostKeyboardListener> _keyboard;
    HostListenerSlot<HostCompassListener> _compass;
    HostListenerSlot<HostBannerListener> _banner;
    HostListenerSlot<HostRadioListener> _radio;
    HostListenerSlot<HostWebViewLoadListener> _plainWebView;
    HostListenerSlot<HostGameWebViewListener> _gameWebView;
    HostListenerSlot<HostWebViewLoadListener> _avatarWebView;
    HostListenerSlot<HostMMOListener> _mmo;
    HostListenerSlot<HostMinigameListener> _minigame;
};
