/*
 * Shows one web page under a top bar, with a gate between opening the screen and loading the page.
 * init builds the bar, the loading label and the web view, but leaves label and view out of the
 * scene. The first finished entry runs the gate, and a passed gate adds the view and starts the
 * load. Load events then add or remove the label. The back button, a failed gate and the dismissed
 * error dialog all pop the stage.
 */
#include "webviews/NativeWebViewScene.h"

#include "app/FrameServices.h"
#include "engine/Counted.h"
#include "engine/Stage.h"
#include "engine/controls/ButtonBar.h"
#include "engine/controls/ImageBarItem.h"
#include "i18n/CommonTexts.h"
#include "i18n/Localization.h"
#include "scenekit/LHSprite.h"
#include "ui/ColorNode.h"
#include "ui/MessageDialog.h"
#include "ui/UIUtils.h"

namespace {

constexpr const char* kDocument = "webview.pshs";
constexpr const char* kSheet = "interface";

// Builds one state of the back button. The holder keeps the sprite's full size whatever the scale,
// so the pressed image, at 0.9 with a 22.5 label, shrinks around the same centre instead of
// shifting.
eng::GraphNode* backImage(float scale) {
    old::LHSprite* sprite = old::LHSprite::spriteWithName("btn_back", kSheet, kDocument);
    if (!sprite) {
        return nullptr;
    }
    const eng::Sz size = sprite->contentSize();
    auto* holder = eng::GraphNode::create();
    holder->setContentSize(size);
    sprite->setAnchor(eng::P2(0.5f, 0.5f));
    sprite->setPosition(eng::P2(size.w * 0.5f, size.h * 0.5f));
    sprite->setScale(scale);
    holder->addChild(sprite);
    if (eng::TextNode* label = UIUtils::labelTTF2(CommonTexts::back(), UIUtils::kLabelFontLondrina,
                                                  25.f * scale, UIUtils::kLabelColorBrown, 1.f)) {
        label->setAnchor(eng::P2(0.5f, 0.5f));
        label->setPosition(eng::P2(size.w * 0.5f, size.h * 0.5f - 3.f));
        holder->addChild(label);
    }
    return holder;
}

}  // namespace

NativeWebViewScene* NativeWebViewScene::create(const std::string& url) {
    return eng::make<NativeWebViewScene>(url);
}

NativeWebViewScene::~NativeWebViewScene() {
    // The view has this scene as a raw delegate pointer, so the pointer is cleared before the
    // scene is gone.
    if (webView_) {
        webView_->setDelegate(nullptr);
    }
}

bool NativeWebViewScene::init(const std::string& url) {
    if (!BaseLayer::init()) {
        return false;
    }
    url_ = url;
    const eng::Sz window = eng::Stage::instance()->windowSize();
    addChild(ColorNode::create(eng::RGBA8(230, 230, 230, 255), window));

    loadingLabel_ = UIUtils::labelTTF2(Localization::getInstance()->getLocalizedText("CARGANDO..."),
                                       UIUtils::kLabelFontHuggable, 48.f, UIUtils::kLabelColorNone, 0.f);
    // The label is only held here, not added; onBeginLoad puts it on screen.
    if (loadingLabel_) {
        loadingLabel_->setTextColor(eng::RGBA8(210, 210, 210, 255));
        loadingLabel_->setAnchor(eng::P2(0.5f, 0.5f));
        loadingLabel_->setPosition(eng::P2(window.w * 0.5f, window.h * 0.5f));
    }

    // Stays 0 when the border sprite can't be made, and the page then takes the whole window
    // height.
    float barHeight = 0.f;
    if (old::LHSprite* border = old::LHSprite::spriteWithName("border", kSheet, kDocument)) {
        barHeight = border->contentSize().h;
        border->setAnchor(eng::P2(0.f, 1.f));
        border->setPosition(eng::P2(0.f, window.h));
        // Stretched sideways only, so the bar spans the window and its height stays the sprite's
        // own.
        border->setScaleX(window.w / border->contentSize().w);
        addChild(border, 1);
    }
    if (old::LHSprite* logo = old::LHSprite::spriteWithName("border_logo", kSheet, kDocument)) {
        logo->setAnchor(eng::P2(1.f, 0.5f));
        logo->setPosition(eng::P2(window.w - 15.f, window.h - barHeight * 0.5f));
        addChild(logo, 2);
    }
    eng::GraphNode* normal = backImage(1.f);
    eng::GraphNode* pressed = backImage(0.9f);
    if (normal) {
        eng::ImageBarItem* item = eng::ImageBarItem::create(normal, pressed);
        item->setAction(this, static_cast<eng::Handler>(&NativeWebViewScene::onCloseSelected));
        eng::ButtonBar* bar = eng::ButtonBar::create({item});
        // Half the width plus 5 leaves a gap of 5 to the window's left edge when the button is
        // centred on its bar: a 120 wide button gets x = 65 and starts at 5.
        const float halfWidth = normal->contentSize().w * 0.5f;
        bar->setPosition(eng::P2(5.f + halfWidth, window.h - barHeight * 0.5f));
        addChild(bar, 2);
    }

    webView_ = NativeWebView::create();
    if (webView_) {
        webView_->setAnchor(eng::P2(0.f, 0.f));
        webView_->setPosition(eng::P2(0.f, 0.f));
        // The page fills what the bar leaves: a window 768 high with a bar of 80 gives 688.
        webView_->setContentSize(eng::Sz(window.w, window.h - barHeight));
        webView_->enableScroll(true);
        // Set before any address is given, so the first load event already finds its delegate. The
        // view joins the scene once the gate is passed.
        webView_->setDelegate(this);
    }
    return true;
}

void NativeWebViewScene::onEnterTransitionDidFinish() {
    BaseLayer::onEnterTransitionDidFinish();
    FrameServices::setRadioOverlayVisible(false);
    // Coming back to the viewer (a screen it opened closing) asks nothing again.
    if (gateAsked_) {
        return;
    }
    // Marked before the gate runs, because the gate may answer at once or open a screen whose
    // closing enters this one again.
    gateAsked_ = true;
    if (parentalGate_) {
        // The gate may pop this viewer before it returns. The extra reference keeps the scene, and
        // with it the stored function being run, alive until the call is over.
        eng::Ptr<NativeWebViewScene> keep(this);
        parentalGate_(this);
    } else {
        onParentalControlSuccess();
    }
}

void NativeWebViewScene::onExit() {
    // Undoes the hiding done when the entry transition finished.
    FrameServices::setRadioOverlayVisible(true);
    BaseLayer::onExit();
}

void NativeWebViewScene::onParentalControlSuccess() {
    // Makes a repeated success harmless: a view that has a parent is already loading or shown, and
    // after a failed load there is no view left.
    if (!webView_ || webView_->parent()) {
        return;
    }
    addChild(webView_.get());
    webView_->setVisible(true);
    webView_->updateURL(url_);
}

void NativeWebViewScene::onParentalControlWrong() {
    eng::Stage::instance()->pop();
}

bool NativeWebViewScene::loadingShown() const {
    return loadingLabel_ && loadingLabel_->parent() != nullptr;
}

void NativeWebViewScene::onBeginLoad() {
    // Begin events can repeat before an end event, and the label must not be added twice.
    if (loadingLabel_ && !loadingShown()) {
        addChild(loadingLabel_.get(), 3);
    }
}

void NativeWebViewScene::onEndLoad(bool success) {
    if (loadingShown()) {
        // Our own reference keeps the label alive after removal, so a later load in the same page
        // can show it again.
        loadingLabel_->removeFromParent();
    }
    if (success) {
        return;
    }
    if (webView_) {
        // The delegate goes first, so the discarded page can't report another failure and raise a
        // second dialog.
        webView_->setDelegate(nullptr);
        webView_->removeFromParent();
        webView_ = nullptr;
    }
    MessageDialog* dialog = MessageDialog::create(
        Localization::getInstance()->getLocalizedText("Ocurrió un error al intentar cargar la página."),
        kMessageDialogHorizontal1);
    // If no dialog can be made, the viewer stays open without a page and doesn't leave by itself.
    if (dialog) {
        dialog->setDelegate(this);
        dialog->show(this);
    }
}

void NativeWebViewScene::onDialogDismiss(Dialog*) {
    eng::Stage::instance()->pop();
}

void NativeWebViewScene::onCloseSelected(eng::Counted*) {
    eng::Stage::instance()->pop();
}
