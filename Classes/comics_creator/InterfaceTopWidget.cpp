/*
 * Builds the sliding top panel and keeps its strip of pictures matched to the chosen category and
 * the panel's width. init creates the fixed parts once, while layOut places what depends on the
 * width and runs again after each setMaxWidth. A category choice arrives through
 * onCategorySelectorSelect and goes straight to the strip; cancel and save go out through the
 * delegate. The position and action overrides tell DraggableLayer where and how to slide, and its
 * will-open and will-close calls turn the arrow before the delegate hears of them.
 */
#include "comics_creator/InterfaceTopWidget.h"

#include <algorithm>

#include "app/Utils.h"
#include "comics_creator/AssetsSelector.h"
#include "comics_creator/CategorySelector.h"
#include "comics_creator/CreatorPictures.h"
#include "comics_creator/InterfaceTopWidgetDelegate.h"
#include "engine/BasicMotions.h"
#include "engine/CompositeMotions.h"
#include "engine/InputRouter.h"
#include "engine/Pointer.h"
#include "engine/PointerListener.h"
#include "engine/Stage.h"
#include "engine/render/ImageNode.h"
#include "ui/Button.h"

namespace comicscreatorv2 {

namespace {
// The base picture starts 145 units left of the panel's origin; parts laid over it add this
// offset, so the category wheels land at -145 + 149 = 4.
constexpr float kBaseX = -145.f;
}

InterfaceTopWidget* InterfaceTopWidget::create() {
    return eng::make<InterfaceTopWidget>();
}

InterfaceTopWidget::InterfaceTopWidget() : DraggableLayer(kDirectionDown) {}

bool InterfaceTopWidget::init() {
    if (!DraggableLayer::init()) {
        return false;
    }
    eng::ImageNode* base = eng::ImageNode::createFromFile("ui_top_base.png");
    categories_ = CategorySelector::create();
    cancel_ = creatorButton("ui_top_cancel");
    save_ = creatorButton("ui_top_save");
    eng::ImageNode* arrowNormal = eng::ImageNode::createFromFile("arrow_up.png");
    eng::ImageNode* arrowSelected = eng::ImageNode::createFromFile("arrow_up_selected.png");
    if (base == nullptr || !categories_ || cancel_ == nullptr || save_ == nullptr || arrowNormal == nullptr) {
        return false;
    }
    base_ = base;
    base->setAnchor(eng::P2(0.f, 0.f));
    base->setPosition(kBaseX, 0.f);
    addChild(base);
    setContentSize(eng::Sz(contentSize().w, base->contentSize().h * base->scaleY()));
    categories_->setPosition(kBaseX + 149.f, 192.f);
    categories_->setDelegate(this);
    addChild(categories_.get(), 2);
    cancel_->setAnchor(eng::P2(1.f, 0.5f));
    save_->setAnchor(eng::P2(1.f, 0.5f));
    cancel_->setCallback([this](Button*) {
        if (delegate_ != nullptr) {
            delegate_->onInterfaceTopWidgetCancel(this);
        }
    });
    save_->setCallback([this](Button*) {
        if (delegate_ != nullptr) {
            delegate_->onInterfaceTopWidgetSave(this);
        }
    });
    addChild(cancel_, 2);
    addChild(save_, 2);
    Button* arrow =
        arrowSelected != nullptr ? Button::create(arrowNormal, arrowSelected) : Button::create(arrowNormal);
    arrow->setConsumeTouch(false);
    arrow->setAnchor(eng::P2(0.5f, 0.5f));
    arrow->setPosition(kBaseX + 175.f, 28.f);
    // The arrow starts as the will-close callback leaves it, at 180 degrees; opening turns it to
    // 0.
    arrow->setRotation(180.f);
    arrow_ = arrow;
    addChild(arrow, 2);
    DraggableLayer::setDelegate(this);

    // Touches on the panel's body stay on the panel instead of reaching the page below it.
    bodyListener_ = eng::PointerListener::create();
    bodyListener_->setSwallow(true);
    bodyListener_->began = [this](eng::Pointer* touch, eng::PointerEvent*) {
        // The tab belongs to the sliding panel's own listener.
        if (getDragArea().contains(touch->location())) {
            return false;
        }
        return Utils::sharedUtils()->worldPointInNode(touch->location(), base_.get(), true);
    };
    layOut();
    return true;
}

// Needs the categories and both buttons, so init calls it last. The strip is replaced rather than
// resized: the old one is unloaded and removed, and the new one gets the remembered delegate and
// the current category again.
void InterfaceTopWidget::layOut() {
    const float w = contentSize().w;
    const float h = contentSize().h;
    cancel_->setPosition(w - 5.f, h * 0.87f);
    save_->setPosition(w - 5.f, h * 0.75f);
    // The strip starts at -145 + 330 = 185 and ends 50 short of the right edge: a width of 1000
    // gives 1000 - 330 + 145 - 50 = 765, so it ends at 950.
    const eng::Sz strip(w - 330.f - kBaseX - 50.f, 180.f);
    AssetCategory* current = categories_->selectedCategory();
    if (assets_) {
        assets_->unload();
        assets_->removeFromParent();
    }
    assets_ = AssetsSelector::create(strip);
    assets_->setAnchor(eng::P2(0.f, 0.f));
    assets_->setPosition(kBaseX + 330.f, 190.f);
    assets_->setDelegate(assetsDelegate_);
    addChild(assets_.get(), 1);
    assets_->load(current, false);
}

void InterfaceTopWidget::setAssetsSelectorDelegate(AssetsSelectorDelegate* delegate) {
    assetsDelegate_ = delegate;
    assets_->setDelegate(delegate);
}

// Only shrinks: a larger w keeps the width, though the strip is still rebuilt, and a later call
// cannot widen the panel again.
void InterfaceTopWidget::setMaxWidth(float w) {
    setContentSize(eng::Sz(std::min(contentSize().w, w), contentSize().h));
    layOut();
}

void InterfaceTopWidget::onEnter() {
    DraggableLayer::onEnter();
    eng::Stage::instance()->input()->attach(bodyListener_.get(), this);
}

void InterfaceTopWidget::onExit() {
    eng::Stage::instance()->input()->detach(bodyListener_.get());
    DraggableLayer::onExit();
}

float InterfaceTopWidget::parentHeight() const {
    return parent() != nullptr ? parent()->contentSize().h : eng::Stage::instance()->viewport()->design().h;
}

// World-space box around the tab: at scale 1 it covers local x from -10 to 70 and y from 0 to 50,
// with the arrow's centre at 30, 28 inside it.
eng::Box InterfaceTopWidget::getDragArea() {
    const eng::P2 origin = toWorld(eng::P2(kBaseX + 135.f, 0.f));
    return eng::Box(origin, eng::Sz(80.f * scaleX(), 50.f * scaleY()));
}

// Puts the top edge 15 above the parent's. With parent height 768, scaled panel height 300 and
// anchor y 0, y is 768 - 300 + 15 = 483.
eng::P2 InterfaceTopWidget::getOpenPosition() {
    const float h = contentSize().h * scaleY();
    return eng::P2(positionX(), parentHeight() - (1.f - anchor().y) * h + 15.f);
}

// Leaves the bottom 60 units in view, enough for the 50-unit tab; the same numbers give 768 - 60 =
// 708.
eng::P2 InterfaceTopWidget::getClosePosition() {
    const float h = contentSize().h * scaleY();
    return eng::P2(positionX(), parentHeight() + anchor().y * h - 60.f);
}

eng::P2 InterfaceTopWidget::getHiddenPosition() {
    const float h = contentSize().h * scaleY();
    return eng::P2(positionX(), parentHeight() + anchor().y * h - 5.f);
}

eng::Motion* InterfaceTopWidget::openAction(const eng::P2& target) {
    return eng::make<eng::EasedMotion>(eng::make<eng::MoveTo>(0.5f, target), eng::Curve::ElasticOut, 1.2f);
}

eng::Motion* InterfaceTopWidget::closeAction(const eng::P2& target) {
    return eng::make<eng::EasedMotion>(eng::make<eng::MoveTo>(0.5f, target), eng::Curve::ElasticOut, 0.7f);
}

eng::Motion* InterfaceTopWidget::hideAction(const eng::P2& target) {
    return closeAction(target);
}

void InterfaceTopWidget::onDraggableLayerWillOpen(DraggableLayer* /*layer*/) {
    // Stops a turn still running from the opposite move, which would otherwise compete for the
    // same angle.
    arrow_->stopAll();
    arrow_->run(eng::make<eng::EasedMotion>(eng::make<eng::TurnTo>(0.8f, 0.f), eng::Curve::ElasticOut, -1.f));
    if (delegate_ != nullptr) {
        delegate_->onInterfaceTopWidgetWillShow(this);
    }
}

void InterfaceTopWidget::onDraggableLayerWillClose(DraggableLayer* /*layer*/) {
    arrow_->stopAll();
    arrow_->run(
        eng::make<eng::EasedMotion>(eng::make<eng::TurnTo>(0.8f, 180.f), eng::Curve::ElasticOut, -1.f));
    if (delegate_ != nullptr) {
        delegate_->onInterfaceTopWidgetWillHide(this);
    }
}

void InterfaceTopWidget::onCategorySelectorSelect(CategorySelector* /*selector*/, AssetCategory* category) {
    assets_->load(category, true);
}

}  // namespace comicscreatorv2
