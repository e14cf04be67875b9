/*
 * Shows a web editor over a dimmed scene for a logged-in user and reports once whether anything
 * was changed. The web view reports the start and end of loading and the end of editing through
 * the onEdit methods. The close button, the back key, a cancelled load, a dismissed error dialog
 * and the page itself all end in finish(). Only the page can report changes; the other ways out
 * pass false.
 */
#include "webviews/EditTarveloLayer.h"

#include "account/Session.h"
#include "account/SessionManager.h"
#include "app/LoadingLayer.h"
#include "engine/Counted.h"
#include "engine/Stage.h"
#include "engine/controls/ButtonBar.h"
#include "i18n/CommonTexts.h"
#include "i18n/Localization.h"
#include "service/URLsManager.h"
#include "ui/ColorNode.h"
#include "ui/MessageDialog.h"
#include "ui/UIUtils.h"
#include "webviews/WebAddress.h"

EditTarveloLayer* EditTarveloLayer::create() {
    return eng::make<EditTarveloLayer>();
}

EditTarveloLayer::~EditTarveloLayer() {
    // The web view may be referenced elsewhere and outlive the layer, so its pointer back is
    // cleared.
    if (webView_) {
        webView_->setDelegate(nullptr);
    }
}

eng::Sz EditTarveloLayer::editorSize(const eng::Sz& window) {
    const float width = window.w - 100.f;
    const float height = window.h - 50.f;
    // The largest rectangle of the fixed ratio that leaves 100 in width and 50 in height is
    // chosen. If the ratio were 2, a window of 1100 x 450 would leave 1000 x 400; the full width
    // would need a height of 500, so the height decides and the result is 800 x 400.
    if (width / kEditAvatarAspectRatio > height) {
        return eng::Sz(height * kEditAvatarAspectRatio, height);
    }
    return eng::Sz(width, width / kEditAvatarAspectRatio);
}

bool EditTarveloLayer::init() {
    Session* session = SessionManager::instance()->currentSession();
    if (!session || session->isAnonymousSession() || !BaseLayer::init()) {
        return false;
    }
    const eng::Sz window = eng::Stage::instance()->windowSize();
    addChild(ColorNode::create(eng::RGBA8(0, 0, 0, 127), window));
    if (eng::ButtonBar* close =
            UIUtils::closeButtonMenu(this, static_cast<eng::Handler>(&EditTarveloLayer::onCloseSelected))) {
        close->setPosition(eng::P2(window.w - 60.f, window.h - 60.f));
        addChild(close, 10);
    }
    webView_ = EditTarveloWebView::create();
    if (webView_) {
        URLsManager* urls = URLsManager::sharedURLsManager();
        webView_->setContentSize(editorSize(window));
        webView_->setAnchor(eng::P2(0.5f, 0.5f));
        webView_->setPosition(eng::P2(window.w * 0.5f, window.h * 0.5f));
        // The base address and the delegate are set before updateURL, so both are in place when
        // the page starts to load.
        webView_->setTrustedBase(urls->mmoURLPrefix());
        webView_->setDelegate(this);
        addChild(webView_.get(), 1);
        webView_->updateURL(urls->getURL(URLsManager::kMMOProfile) + urls->mmoURLSuffix() +
                            "&accessToken=" + WebAddress::percentEncode(session->getAccessToken()));
    }
    registerTouchEvents(true);
    return true;
}

void EditTarveloLayer::dropWebView() {
    if (webView_) {
        // The delegate goes first so that the removal cannot call back into this layer. With
        // webView_ null, a second call does nothing.
        webView_->setDelegate(nullptr);
        webView_->removeFromParent();
        webView_ = nullptr;
    }
}

void EditTarveloLayer::finish(bool changes) {
    if (finished_) {
        return;
    }
    // Set before anything else runs, so a callback that leads back to close() during the steps
    // below returns at once and the result is reported a single time.
    finished_ = true;
    LoadingLayer::dismissForScreen(this);
    dropWebView();
    // The delegate or removeFromParent may drop the last other reference, while members are still
    // used afterwards.
    eng::Ptr<EditTarveloLayer> keep(this);
    if (delegate_) {
        // With a delegate the layer neither removes itself nor calls onFinish_; taking it off the
        // screen is left to the delegate.
        delegate_->onEditTarveloLayerFinish(this, changes);
        return;
    }
    removeFromParent();
    if (onFinish_) {
        // Moved to a local, so the function stays intact while it runs, whatever it does to the
        // layer.
        const std::function<void(bool)> onFinish = std::move(onFinish_);
        onFinish(changes);
    }
}

void EditTarveloLayer::close() {
    finish(false);
}

void EditTarveloLayer::onCloseSelected(eng::Counted*) {
    close();
}

void EditTarveloLayer::onLoadingCancelled(eng::Counted*) {
    close();
}

bool EditTarveloLayer::handleBackKeyExit() {
    close();
    return true;
}

void EditTarveloLayer::onEditFinished(bool changes) {
    finish(changes);
}

void EditTarveloLayer::onEditBeginLoad() {
    if (webView_) {
        // The web view stays hidden while the loading screen is up and is shown again only after a
        // successful load.
        webView_->setVisible(false);
    }
    LoadingLayer::showCancelable(this, true, this,
                                 static_cast<eng::Handler>(&EditTarveloLayer::onLoadingCancelled),
                                 Localization::getInstance()->getLocalizedText("Cargando") + "...");
}

void EditTarveloLayer::onEditFinishedLoad(bool success) {
    LoadingLayer::dismiss(true);
    if (success) {
        if (webView_) {
            webView_->setVisible(true);
        }
        return;
    }
    // The failed page is removed before the error dialog appears. Dismissing the dialog then leads
    // through onDialogDismiss to close(), and if no dialog can be made the layer closes right away
    // instead of staying up empty.
    dropWebView();
    if (MessageDialog* dialog =
            MessageDialog::create(CommonTexts::genericError(), kMessageDialogHorizontal1)) {
        dialog->setDelegate(this);
        dialog->show(this);
    } else {
        close();
    }
}

void EditTarveloLayer::onDialogDismiss(Dialog*) {
    close();
}
