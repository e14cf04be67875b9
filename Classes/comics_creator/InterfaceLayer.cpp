/*
 * Builds the controls around the page and passes what they report to the listeners. The two panels
 * and the assets selector report to this layer as their delegate, the three buttons through
 * callbacks, and tell repeats the report to each listener in order. After init the side panel is
 * not moved on its own: it follows the top panel's reports that it will show or hide.
 */
#include "comics_creator/InterfaceLayer.h"

#include <algorithm>

#include "comics_creator/CreatorPictures.h"
#include "comics_creator/InterfaceListener.h"
#include "comics_creator/InterfaceSideWidget.h"
#include "comics_creator/InterfaceTopWidget.h"
#include "ui/Button.h"

namespace comicscreatorv2 {

InterfaceLayer* InterfaceLayer::create() {
    return eng::make<InterfaceLayer>();
}

// Listeners added or removed during the walk count from the next report on; one removed midway is
// still called, so it must live until the walk ends. The body can stay in this file because tell
// is private and called here.
template <class F>
void InterfaceLayer::tell(F f) {
    // A listener may close the screen; the copy keeps the walk valid.
    const std::vector<InterfaceListener*> listeners = listeners_;
    // Holds the layer until the walk is over, in case a listener lets go of it.
    eng::Ptr<InterfaceLayer> keep(this);
    for (InterfaceListener* l : listeners) {
        f(l);
    }
}

bool InterfaceLayer::init() {
    if (!eng::Plane::init()) {
        return false;
    }
    const eng::Sz size = contentSize();
    side_ = InterfaceSideWidget::create();
    top_ = InterfaceTopWidget::create();
    undo_ = creatorButton("ui_undo");
    redo_ = creatorButton("ui_redo");
    trash_ = creatorButton("ui_trash");
    if (!side_ || !top_ || undo_ == nullptr || redo_ == nullptr || trash_ == nullptr) {
        return false;
    }
    side_->setAnchor(eng::P2(0.f, 0.5f));
    side_->setPosition(0.f, size.h / 2.f);
    side_->setScale(1.2f);
    side_->setDelegate(this);
    addChild(side_.get(), 1);
    // close reads the parent's width to find its place, so the panel has to be added first;
    // without a parent it would take 1024.
    side_->close(false);

    top_->setAnchor(eng::P2(0.f, 0.f));
    top_->setPosition(0.f, 0.f);
    top_->setMaxWidth(size.w);
    top_->setDelegate(this);
    top_->setAssetsSelectorDelegate(this);
    addChild(top_.get(), 2);
    top_->close(false);

    undo_->setAnchor(eng::P2(0.f, 0.f));
    undo_->setPosition(7.f, 7.f);
    redo_->setAnchor(eng::P2(0.f, 0.f));
    // Redo stands to the right of undo and trash above it, 7 apart: with undo 60 by 60, redo is at
    // (74, 7) and trash at (7, 74).
    redo_->setPosition(7.f + undo_->contentSize().w + 7.f, 7.f);
    trash_->setAnchor(eng::P2(0.f, 0.f));
    trash_->setPosition(7.f, 7.f + undo_->contentSize().h + 7.f);
    undo_->setCallback([this](Button*) { tell([](InterfaceListener* l) { l->onUndo(); }); });
    redo_->setCallback([this](Button*) { tell([](InterfaceListener* l) { l->onRedo(); }); });
    trash_->setCallback([this](Button*) { tell([](InterfaceListener* l) { l->onDelete(); }); });
    addChild(undo_, 1);
    addChild(redo_, 1);
    addChild(trash_, 1);
    return true;
}

void InterfaceLayer::addListener(InterfaceListener* listener) {
    // Removing first keeps a listener from being in the list twice and hearing each report twice.
    removeListener(listener);
    listeners_.push_back(listener);
}

void InterfaceLayer::removeListener(InterfaceListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void InterfaceLayer::show() {
    top_->open(true);
}

void InterfaceLayer::hide() {
    top_->close(true);
}

// Uses side_, so init must have made the side panel before the top one can report.
void InterfaceLayer::onInterfaceTopWidgetWillShow(InterfaceTopWidget*) {
    side_->open(true);
}

void InterfaceLayer::onInterfaceTopWidgetWillHide(InterfaceTopWidget*) {
    side_->close(true);
}

void InterfaceLayer::onInterfaceTopWidgetCancel(InterfaceTopWidget*) {
    tell([](InterfaceListener* l) { l->onCancelComic(); });
}

void InterfaceLayer::onInterfaceTopWidgetSave(InterfaceTopWidget*) {
    tell([](InterfaceListener* l) { l->onSaveComic(); });
}

void InterfaceLayer::onInterfaceSideWidgetSelectScaleIn(InterfaceSideWidget*) {
    tell([](InterfaceListener* l) { l->onScaleUp(); });
}

void InterfaceLayer::onInterfaceSideWidgetSelectScaleOut(InterfaceSideWidget*) {
    tell([](InterfaceListener* l) { l->onScaleDown(); });
}

void InterfaceLayer::onInterfaceSideWidgetSelectFlip(InterfaceSideWidget*) {
    tell([](InterfaceListener* l) { l->onFlip(); });
}

void InterfaceLayer::onInterfaceSideWidgetSelectRotateCW(InterfaceSideWidget*) {
    tell([](InterfaceListener* l) { l->onRotateCW(); });
}

void InterfaceLayer::onInterfaceSideWidgetSelectRotateCCW(InterfaceSideWidget*) {
    tell([](InterfaceListener* l) { l->onRotateCCW(); });
}

void InterfaceLayer::onAssetsSelectorDropAssetBegin(AssetsSelector*, Asset* asset) {
    tell([asset](InterfaceListener* l) { l->onAssetDropBegin(asset); });
}

void InterfaceLayer::onAssetsSelectorDropAssetEnd(AssetsSelector*, Asset* asset) {
    tell([asset](InterfaceListener* l) { l->onAssetDropEnd(asset); });
}

}  // namespace comicscreatorv2
