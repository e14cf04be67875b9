#pragma once

#include <string>

#include "app/BaseLayer.h"
#include "engine/Ptr.h"
#include "events/EventsNotifierSubscriber.h"
#include "ui/DialogDelegate.h"
#include "webviews/MMOWebView.h"

// A screen of the online world shown full-screen in its web view over a loading picture: the world or
// the house, by the kind's address. It needs a logged-in user's session; the page gets the session's
// access token. Closing (from the page, or the error dialog) goes back to a new home; the back key does
// nothing here. The page is rebuilt after the app comes back from the background.
class MMOLayer : public BaseLayer,
                 public MMOWebViewDelegate,
                 public DialogDelegate,
                 public EventsNotifierSubscriber {
public:
    ~MMOLayer() override;
    bool init() override;

    // The page's address before the token: the kind's online-world address and the common suffix.
    virtual std::string getMMOScreenURL() const = 0;
    // `getMMOScreenURL` + "&accessToken=" + the token, percent-encoded.
    std::string screenURL(const std::string& accessToken) const;
    // "mmo_loading_4_3.png" or "mmo_loading_16_9.png", whichever proportion `size` is nearer.
    static std::string loadingPictureFor(const eng::Sz& size);

    void createWebView(const std::string& accessToken);
    void exit();

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    bool handleBackKeyExit() override { return false; }
    bool onLayerTouchBegan(eng::Pointer*, eng::PointerEvent*) override { return true; }

    void onEndLoad(bool success) override;
    void onCloseFromNative() override;
    void onDialogDismiss(Dialog* dialog) override;
    void onEventWillEnterBackground() override;
    void onEventDidEnterForeground() override;

    MMOWebView* webView() const { return webView_.get(); }

private:
    void scheduledConnectionCheck(float);
    void dropWebView();

    eng::Ptr<MMOWebView> webView_;
    bool wentToBackground_ = false;
    bool leaving_ = false;
};

class MMOWorldLayer : public MMOLayer {
public:
    static MMOWorldLayer* create();
    std::string getMMOScreenURL() const override;
    void onEnter() override;
};

class MMOHomeLayer : public MMOLayer {
public:
    static MMOHomeLayer* create();
    std::string getMMOScreenURL() const override;
    void onEnter() override;
};
