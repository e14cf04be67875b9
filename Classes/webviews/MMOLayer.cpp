/*
 * Runs the online world's screens: a stretched picture and spinner lie underneath, and a web view
 * above them stays hidden until its page has loaded. The page's address is built from the
 * subclass's address and the session's token, both on first setup and after a return from the
 * background. The page's close, a dismissed error dialog and a dialog that can't be made all meet
 * in exit(), which drops the view before it navigates. Timer, event subscription and radio overlay
 * follow the enter and exit calls.
 */
#include "webviews/MMOLayer.h"

#include <cmath>

#include "account/Session.h"
#include "account/SessionManager.h"
#include "app/FrameServices.h"
#include "app/Navigator.h"
#include "engine/Counted.h"
#include "engine/Stage.h"
#include "engine/render/ImageNode.h"
#include "events/EventsNotifier.h"
#include "host/Analytics.h"
#include "host/HostActivity.h"
#include "i18n/CommonTexts.h"
#include "service/URLsManager.h"
#include "ui/MessageDialog.h"
#include "ui/UIUtils.h"
#include "webviews/WebAddress.h"

namespace {

constexpr const char* kConnectionCheckKey = "MMOLayer::scheduledConnectionCheck";

// Gives null for an anonymous session as well as for none, so callers need one test.
Session* userSession() {
    Session* session = SessionManager::instance()->currentSession();
    return session && !session->isAnonymousSession() ? session : nullptr;
}

}  // namespace

MMOLayer::~MMOLayer() {
    EventsNotifier::sharedEventsNotifier()->unsubscribe(this);
    // The view holds this layer as a raw delegate pointer, so it is cleared in case something else
    // keeps the view alive longer.
    if (webView_) {
        webView_->setDelegate(nullptr);
    }
}

std::string MMOLayer::loadingPictureFor(const eng::Sz& size) {
    // 1024 by 768 gives 1.333 and the 4:3 picture; 1136 by 640 gives 1.775 and the 16:9 one. A
    // zero height counts as ratio 0, which is nearer 4:3.
    const float ratio = size.h > 0.f ? size.w / size.h : 0.f;
    return std::fabs(ratio - 4.f / 3.f) < std::fabs(ratio - 16.f / 9.f) ? "mmo_loading_4_3.png"
                                                                        : "mmo_loading_16_9.png";
}

std::string MMOLayer::screenURL(const std::string& accessToken) const {
    // The token is joined with "&", so the subclass's address must already have its query part.
    return getMMOScreenURL() + "&accessToken=" + WebAddress::percentEncode(accessToken);
}

bool MMOLayer::init() {
    // The session is tested before anything is built; the token read further down relies on it not
    // being null.
    if (!userSession() || !BaseLayer::init()) {
        return false;
    }
    const eng::Sz size = contentSize();
    if (eng::ImageNode* picture = eng::ImageNode::createFromFile(loadingPictureFor(size))) {
        picture->setAnchor(eng::P2(0.5f, 0.5f));
        picture->setPosition(eng::P2(size.w * 0.5f, size.h * 0.5f));
        const eng::Sz own = picture->contentSize();
        if (own.w > 0.f && own.h > 0.f) {
            // Width and height scale separately, so the picture fills the screen exactly even when
            // its proportion differs.
            picture->setScale(size.w / own.w, size.h / own.h);
        }
        addChild(picture);
        if (old::LHSprite* spinner = UIUtils::modularLoading()) {
            // The spinner is the picture's child, so its place is in the picture's unscaled size:
            // for 1024 by 768 it sits at (512, 192), and it stretches along with the picture.
            spinner->setPosition(eng::P2(own.w * 0.5f, own.h * 0.25f));
            picture->addChild(spinner);
        }
    }
    createWebView(userSession()->getAccessToken());
    registerTouchEvents(true);
    return true;
}

void MMOLayer::createWebView(const std::string& accessToken) {
    MMOWebView* view = MMOWebView::create();
    if (!view) {
        return;
    }
    webView_ = view;
    const eng::Sz size = contentSize();
    // Delegate and trusted base are set before updateURL, so that load events and native calls
    // find them in place.
    view->setDelegate(this);
    view->setTrustedBase(URLsManager::sharedURLsManager()->mmoURLPrefix());
    view->setContentSize(size);
    view->setAnchor(eng::P2(0.5f, 0.5f));
    view->setPosition(eng::P2(size.w * 0.5f, size.h * 0.5f));
    addChild(view, 1);
    view->updateURL(screenURL(accessToken));
    // Hidden until onEndLoad reports success; the loading picture shows meanwhile.
    view->setVisible(false);
}

void MMOLayer::dropWebView() {
    if (webView_) {
        // Clearing the delegate first keeps late events of the old page from reaching this layer.
        webView_->setDelegate(nullptr);
        webView_->removeFromParent();
        webView_ = nullptr;
    }
}

void MMOLayer::exit() {
    // The page and the error dialog can both ask to leave; the flag is never reset, so goHome runs
    // once per layer.
    if (leaving_) {
        return;
    }
    leaving_ = true;
    dropWebView();
    Navigator::sharedNavigator()->goHome();
}

void MMOLayer::onEnter() {
    BaseLayer::onEnter();
    // Runs every 5 seconds under a key, which onExit uses to cancel it.
    every([this](float dt) { scheduledConnectionCheck(dt); }, kConnectionCheckKey, 5.f);
    EventsNotifier::sharedEventsNotifier()->subscribe(this);
}

void MMOLayer::onEnterTransitionDidFinish() {
    BaseLayer::onEnterTransitionDidFinish();
    FrameServices::setRadioOverlayVisible(false);
}

void MMOLayer::onExit() {
    FrameServices::setRadioOverlayVisible(true);
    cancel(kConnectionCheckKey);
    EventsNotifier::sharedEventsNotifier()->unsubscribe(this);
    BaseLayer::onExit();
}

void MMOLayer::scheduledConnectionCheck(float) {
    if (!HostActivity::isConnectionAvailable() && webView_) {
        webView_->handleDisconnection();
    }
}

void MMOLayer::onEndLoad(bool success) {
    if (success) {
        if (webView_) {
            webView_->setVisible(true);
        }
        return;
    }
    if (MessageDialog* dialog =
            MessageDialog::create(CommonTexts::genericError(), kMessageDialogHorizontal1)) {
        dialog->setDelegate(this);
        dialog->show(this);
    } else {
        // With no dialog to dismiss, leaving at once keeps the user from being stuck, as the back
        // key does nothing here.
        exit();
    }
}

void MMOLayer::onCloseFromNative() {
    exit();
}

void MMOLayer::onDialogDismiss(Dialog*) {
    exit();
}

void MMOLayer::onEventWillEnterBackground() {
    wentToBackground_ = true;
}

void MMOLayer::onEventDidEnterForeground() {
    // A foreground event with no background event before it must not reload a running page.
    if (!wentToBackground_) {
        return;
    }
    wentToBackground_ = false;
    // The session is read afresh because it may have changed while the app was away. If no user is
    // logged in by then, the old page still goes and no new one is made.
    Session* session = userSession();
    dropWebView();
    if (session) {
        createWebView(session->getAccessToken());
    }
}

MMOWorldLayer* MMOWorldLayer::create() {
    return eng::make<MMOWorldLayer>();
}

std::string MMOWorldLayer::getMMOScreenURL() const {
    URLsManager* urls = URLsManager::sharedURLsManager();
    return urls->getURL(URLsManager::kMMOWorld) + urls->mmoURLSuffix();
}

void MMOWorldLayer::onEnter() {
    MMOLayer::onEnter();
    Analytics::sharedAnalytics()->trackScreen(Analytics::kScreenMMO);
}

MMOHomeLayer* MMOHomeLayer::create() {
    return eng::make<MMOHomeLayer>();
}

std::string MMOHomeLayer::getMMOScreenURL() const {
    URLsManager* urls = URLsManager::sharedURLsManager();
    return urls->getURL(URLsManager::kMMOHome) + urls->mmoURLSuffix();
}

void MMOHomeLayer::onEnter() {
    MMOLayer::onEnter();
    Analytics::sharedAnalytics()->trackScreen(Analytics::kScreenHouse);
}
