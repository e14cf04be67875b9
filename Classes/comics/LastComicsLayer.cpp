/*
 * Shows the daily strips one at a time on a paper panel laid over the screen. Entering starts the
 * loader, whose callbacks drive the rest: the start puts up a cancelable indicator, the finish
 * turns the pictures into nodes and shows the first, and an error opens a message. The arrows then
 * move index_ through comics_, which keeps the strips alive while they are off the page. The close
 * button, the indicator's cancel and the back key all end in close().
 */
#include "comics/LastComicsLayer.h"

#include "app/FrameServices.h"
#include "app/LoadingLayer.h"
#include "app/RadioPanel.h"
#include "engine/Stage.h"
#include "engine/controls/ButtonBar.h"
#include "engine/controls/ImageBarItem.h"
#include "engine/render/Bitmap.h"
#include "engine/render/ImageNode.h"
#include "engine/render/Surface.h"
#include "engine/render/TextNode.h"
#include "events/FadeFutureAction.h"
#include "events/ScaleFutureAction.h"
#include "host/Analytics.h"
#include "i18n/Localization.h"
#include "scenekit/LHSprite.h"
#include "ui/ColorNode.h"
#include "ui/MessageDialog.h"
#include "ui/UIUtils.h"

namespace {

old::LHSprite* panelSprite(const std::string& name) {
    return old::LHSprite::spriteWithName(name, LastComicsLayer::kSheet, LastComicsLayer::kSpriteDocument);
}

// Builds one arrow from its two sprites and puts it on the bar. When either sprite is missing it
// returns null and adds nothing, so the panel opens without that arrow.
eng::GraphNode* arrowItem(const char* normal, const char* pressed, eng::Counted* target, eng::Handler handler,
                          const eng::P2& anchor, const eng::P2& at, eng::GraphNode* bar) {
    old::LHSprite* up = panelSprite(normal);
    old::LHSprite* down = panelSprite(pressed);
    if (up == nullptr || down == nullptr) {
        return nullptr;
    }
    up->setAnchor(eng::P2(0.f, 0.f));
    up->setPosition(0.f, 0.f);
    down->setAnchor(eng::P2(0.f, 0.f));
    // The pressed picture sits 3 lower, which makes the arrow seem to sink under the finger.
    down->setPosition(0.f, -3.f);
    eng::ImageBarItem* item = eng::ImageBarItem::create(up, down);
    item->setAction(target, handler);
    item->setCooldown(0.f);
    item->setAnchor(eng::P2(0.f, 0.f));
    item->setPosition(0.f, 0.f);
    eng::ButtonBar* menu = eng::ButtonBar::create({item});
    // The menu takes the item's size so that the anchor means something: anchor x 0 at 44 puts the
    // arrow's left edge there, and anchor x 1 at barW - 44 does the same for the right edge.
    menu->setContentSize(item->contentSize());
    menu->setAnchor(anchor);
    menu->setPosition(at);
    bar->addChild(menu, 2);
    return menu;
}

}  // namespace

LastComicsLayer* LastComicsLayer::create() {
    return eng::make<LastComicsLayer>();
}

LastComicsLayer::LastComicsLayer() : loader_(std::make_unique<LastComicsLoader>()) {
    loader_->setDelegate(this);
}

LastComicsLayer::~LastComicsLayer() {
    // The delegate is cleared before the cancel, so the loader has no way to call back into a
    // layer that is being destroyed.
    loader_->setDelegate(nullptr);
    loader_->cancelComicsLoad();
}

bool LastComicsLayer::init() {
    if (!BaseLayer::init()) {
        return false;
    }
    const eng::Sz window = eng::Stage::instance()->windowSize();
    setContentSize(window);
    ColorNode* dim = ColorNode::create(eng::RGBA8{0, 0, 0, 127}, window);
    dim->setAnchor(eng::P2(0.f, 0.f));
    dim->setPosition(0.f, 0.f);
    addChild(dim, -1);

    page_ = eng::GraphNode::create();
    page_->setAnchor(eng::P2(0.5f, 1.f));
    page_->setPosition(window.w / 2.f, window.h);
    if (old::LHSprite* paper = panelSprite("papel")) {
        // This size is also the room the strips are later centred in and scaled to.
        page_->setContentSize(paper->contentSize());
        paper->setAnchor(eng::P2(0.5f, 0.5f));
        paper->setPosition(paper->contentSize().w / 2.f, paper->contentSize().h / 2.f);
        page_->addChild(paper, 0);
    }
    addChild(page_.get(), 1);

    eng::GraphNode* bar = eng::GraphNode::create();
    bar->setAnchor(eng::P2(0.5f, 0.f));
    bar->setPosition(window.w / 2.f, 0.f);
    if (old::LHSprite* wood = panelSprite("madera")) {
        bar->setContentSize(wood->contentSize());
        wood->setAnchor(eng::P2(0.f, 0.f));
        wood->setPosition(0.f, 0.f);
        bar->addChild(wood, 0);
    }
    addChild(bar, 2);
    // Read after the wood has given the bar its size; the label and the right arrow are placed
    // from it.
    const float barW = bar->contentSize().w;

    label_ = UIUtils::labelTTF2("", UIUtils::kLabelFontHuggable, 28.f, 0, 1.f);
    if (label_) {
        label_->setAlign(eng::HAlign::Center, eng::VAlign::Center);
        label_->setTextColor(eng::RGBA8{255, 248, 209, 255});
        label_->setOutline(eng::RGBA8{88, 64, 40, 255}, 0);
        label_->setPosition(barW / 2.f, 44.f);
        bar->addChild(label_.get(), 3);
    }
    arrowItem("flecha_izq_1", "flecha_izq_2", this,
              static_cast<eng::Handler>(&LastComicsLayer::onLeftSelected), eng::P2(0.f, 0.5f),
              eng::P2(44.f, 55.f), bar);
    arrowItem("flecha_derecha_1", "flecha_derecha_2", this,
              static_cast<eng::Handler>(&LastComicsLayer::onRightSelected), eng::P2(1.f, 0.5f),
              eng::P2(barW - 44.f, 55.f), bar);

    if (eng::ButtonBar* close =
            UIUtils::closeButtonMenu(this, static_cast<eng::Handler>(&LastComicsLayer::onCloseSelected))) {
        close->setPosition(window.w - 60.f, window.h - 60.f);
        addChild(close, 5);
    }
    registerTouchEvents(true);
    prepareEnterAction(page_.get(), ScaleFutureAction::create());
    prepareEnterAction(bar, ScaleFutureAction::create());
    prepareEnterAction(dim, FadeFutureAction::create());
    return true;
}

void LastComicsLayer::onEnter() {
    BaseLayer::onEnter();
    Analytics::sharedAnalytics()->trackScreen(Analytics::kScreenDailyComic);
    // The radio's panel sits where the bar's right arrow is, above every scene: out of the way meanwhile.
    if (RadioPanel* radio = FrameServices::radioPanel()) {
        radio->hidePanel(true, true);
    }
    // The started callback puts the indicator on this layer, so the load begins only after the
    // base class has entered.
    loader_->startComicsLoad();
}

void LastComicsLayer::onExit() {
    BaseLayer::onExit();
    loader_->cancelComicsLoad();
    if (RadioPanel* radio = FrameServices::radioPanel()) {
        radio->hidePanel(false, true);
    }
}

// Can be called again without effect once the layer has no parent.
void LastComicsLayer::close() {
    // Removing the layer from its parent may drop the last reference to it, so this one keeps it
    // alive until the method returns.
    eng::Ptr<LastComicsLayer> keep(this);
    loader_->cancelComicsLoad();
    // The indicator holds this panel while it is up.
    if (LoadingLayer* loading = LoadingLayer::current(); loading != nullptr && loading->parent() == this) {
        LoadingLayer::dismiss(false);
    }
    if (parent() != nullptr) {
        removeFromParent();
    }
}

void LastComicsLayer::onCloseSelected(eng::Counted* /*sender*/) {
    close();
}

void LastComicsLayer::cancelLoading(eng::Counted* /*sender*/) {
    close();
}

bool LastComicsLayer::handleBackKeyExit() {
    close();
    return true;
}

// Claims each touch that reaches the layer, wherever it lands, not just those on the paper.
bool LastComicsLayer::onLayerTouchBegan(eng::Pointer* /*touch*/, eng::PointerEvent* /*event*/) {
    return true;
}

void LastComicsLayer::onLastComicsLoaderStarted(LastComicsLoader* /*loader*/) {
    LoadingLayer::showCancelable(this, true, this, static_cast<eng::Handler>(&LastComicsLayer::cancelLoading),
                                 "");
}

void LastComicsLayer::onLastComicsLoaderFinished(LastComicsLoader* /*loader*/,
                                                 const std::vector<eng::Bitmap*>& images) {
    LoadingLayer::dismiss(true);
    comics_.clear();
    const eng::Sz room = page_->contentSize();
    for (eng::Bitmap* image : images) {
        eng::Surface* texture = image != nullptr ? eng::Surface::createFromBitmap(image) : nullptr;
        // A picture that gives no surface or has an empty side is skipped; the check also keeps
        // the divisions below from dividing by zero.
        if (texture == nullptr || image->width() <= 0 || image->height() <= 0) {
            continue;
        }
        eng::ImageNode* strip = eng::ImageNode::createFromSurface(texture);
        strip->setAnchor(eng::P2(0.5f, 0.5f));
        strip->setPosition(room.w / 2.f, room.h / 2.f);
        const float w = static_cast<float>(image->width());
        const float h = static_cast<float>(image->height());
        // The longer side is fitted with 100 to spare. On a page 900 wide, a strip of 1600 by 500
        // gets (900 - 100) / 1600 = 0.5 and is drawn 800 wide.
        strip->setScale(w > h ? (room.w - 100.f) / w : (room.h - 100.f) / h);
        comics_.emplace_back(strip);
    }
    // With no usable picture this returns at once, leaving index_ as it was.
    showComic(0);
}

void LastComicsLayer::onLastComicsLoaderError(LastComicsLoader* /*loader*/) {
    LoadingLayer::dismiss(true);
    MessageDialog* dialog = MessageDialog::create(Localization::getInstance()->getLocalizedText(kErrorText),
                                                  kMessageDialogHorizontal1);
    if (dialog == nullptr) {
        // Without a dialog there is no dismissal to wait for, so the panel closes here.
        close();
        return;
    }
    dialog->setDelegate(this);
    dialog->show(this);
}

void LastComicsLayer::onDialogDismiss(Dialog* /*dialog*/) {
    // A negative index_ stands for no strip on the page: the panel then closes along with the
    // message, while one that already shows a strip stays open.
    if (index_ < 0) {
        close();
    }
}

// An index outside the list is ignored, which is what stops the right arrow at the last strip.
void LastComicsLayer::showComic(int index) {
    if (index < 0 || static_cast<size_t>(index) >= comics_.size()) {
        return;
    }
    if (eng::GraphNode* shown = page_->childByTag(kComicTag)) {
        // Only the page's hold on the strip ends here; comics_ still owns it, so it can be shown
        // again.
        shown->removeFromParent();
    }
    page_->addChild(comics_[static_cast<size_t>(index)].get(), 1, kComicTag);
    if (label_) {
        // The counter starts at 1: index 0 of 5 strips reads "1/5" after the localized word.
        label_->setText(Localization::getInstance()->getLocalizedText(kCounterText) + ": " +
                        std::to_string(index + 1) + "/" + std::to_string(comics_.size()));
    }
    index_ = index;
}

// Goes towards index 0 and stops there; the test also covers the negative index of an empty page.
void LastComicsLayer::next() {
    if (index_ > 0) {
        showComic(index_ - 1);
    }
}

// Goes towards the end of the list. Only the lower bound is tested here, as showComic() turns away
// an index past the end.
void LastComicsLayer::previous() {
    if (index_ >= 0) {
        showComic(index_ + 1);
    }
}

// The left arrow lowers the index and the right one raises it, so the counter falls to the left
// and grows to the right.
void LastComicsLayer::onLeftSelected(eng::Counted* /*sender*/) {
    next();
}

void LastComicsLayer::onRightSelected(eng::Counted* /*sender*/) {
    previous();
}
