/*
 * Shows the strip of one category at a time and turns a downward pull on it into a dragged asset.
 * init makes a strip for each main category and subcategory, and load and unload swap which of
 * them is a child. touchMoved leaves the touch to the strip until a pull qualifies, then sets
 * dragged_ and moves the asset with the finger; touchEnded hands it to the delegate. The delegate
 * hears of the begin with the asset on the scene, and of the end with it detached and its position
 * in world space.
 */
#include "comics_creator/AssetsSelector.h"

#include <cmath>

#include "comics_creator/Asset.h"
#include "comics_creator/AssetCategoriesManager.h"
#include "comics_creator/AssetCategory.h"
#include "comics_creator/AssetsContainer.h"
#include "comics_creator/AssetsSelectorDelegate.h"
#include "engine/BasicMotions.h"
#include "engine/InputRouter.h"
#include "engine/Pointer.h"
#include "engine/PointerListener.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"

namespace comicscreatorv2 {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

AssetsSelector* AssetsSelector::create(const eng::Sz& size) {
    return eng::make<AssetsSelector>(size);
}

bool AssetsSelector::init(const eng::Sz& size) {
    if (!eng::GraphNode::init()) {
        return false;
    }
    setContentSize(size);
    for (AssetCategory* main : AssetCategoriesManager::getInstance()->getMainCategories()) {
        containers_.emplace_back(AssetsContainer::create(size, main));
        for (AssetCategory* sub : main->getSubcategories()) {
            containers_.emplace_back(AssetsContainer::create(size, sub));
        }
    }
    listener_ = eng::PointerListener::create();
    // The last two handlers are the same, so a cancelled touch ends a drag just as a lifted finger
    // does.
    listener_->bind(this, &AssetsSelector::touchBegan, &AssetsSelector::touchMoved,
                    &AssetsSelector::touchEnded, &AssetsSelector::touchEnded);
    return true;
}

void AssetsSelector::onEnter() {
    eng::GraphNode::onEnter();
    eng::Stage::instance()->input()->attach(listener_.get(), this);
}

void AssetsSelector::onExit() {
    eng::Stage::instance()->input()->detach(listener_.get());
    eng::GraphNode::onExit();
}

// The old strip goes first in every case, so a null category or one with an unmatched tag leaves
// the selector empty. Tags are compared, not pointers.
void AssetsSelector::load(AssetCategory* category, bool animated) {
    unload();
    if (category == nullptr) {
        return;
    }
    for (const auto& c : containers_) {
        if (c->getCategory()->getTag() != category->getTag()) {
            continue;
        }
        shown_ = c.get();
        shown_->setAnchor(eng::P2(0.f, 0.f));
        shown_->setPosition(0.f, 0.f);
        addChild(shown_);
        if (animated) {
            shown_->setOpacity(0);
            shown_->setOpacityCascades(true);
            shown_->run(eng::make<eng::FadeTo>(0.2f, 255));
        }
        return;
    }
}

void AssetsSelector::unload() {
    if (shown_ != nullptr) {
        // Textures are released here because the strip's tick, which unloads cells out of view,
        // stops once it leaves the tree. containers_ still owns the strip, so shown_ can be a
        // plain pointer.
        shown_->unload();
        shown_->removeFromParent();
        shown_ = nullptr;
    }
}

bool AssetsSelector::touchBegan(eng::Pointer* touch, eng::PointerEvent* /*event*/) {
    const eng::P2 local = fromWorld(touch->location());
    return visible() && eng::Box(0.f, 0.f, contentSize().w, contentSize().h).contains(local);
}

void AssetsSelector::touchMoved(eng::Pointer* touch, eng::PointerEvent* event) {
    if (dragged_) {
        eng::SceneRoot* scene = eng::Stage::instance()->running();
        dragged_->setPosition(scene != nullptr ? scene->fromWorld(touch->location()) : touch->location());
        return;
    }
    const eng::P2 d = touch->location() - touch->start();
    if (shown_ == nullptr || std::hypot(d.x, d.y) <= kPullDistance) {
        return;
    }
    // World y grows upwards, so straight down is -90 degrees. A pull of (20, -40) has an angle of
    // about -63 and starts a drag; (60, -20) gives about -18 and stays a scroll.
    const double angle = std::atan2(d.y, d.x) * 180.0 / kPi;
    if (!(angle > -150.0 && angle < -30.0)) {
        return;
    }
    // The picture is the one under the finger now, not where the touch began. If there is none,
    // the next move tries again.
    eng::Ptr<Asset> asset(shown_->assetForTouch(touch));
    eng::SceneRoot* scene = eng::Stage::instance()->running();
    if (!asset || scene == nullptr) {
        return;
    }
    dragged_ = asset;
    asset->setPosition(scene->fromWorld(touch->location()));
    scene->addChild(asset.get(), 100);
    // The pane has to let go of the touch, or the strip would scroll along with the drag.
    shown_->forceTouchEnded(touch, event);
    // Comes after addChild because an asset may read the scales of its ancestors here, as
    // BackgroundAsset does for its card.
    asset->onAssetDropBegin(touch, false);
    if (delegate_ != nullptr) {
        delegate_->onAssetsSelectorDropAssetBegin(this, asset.get());
    }
}

void AssetsSelector::touchEnded(eng::Pointer* touch, eng::PointerEvent* /*event*/) {
    if (!dragged_) {
        return;
    }
    // The local reference keeps the asset alive once dragged_ is cleared and the scene lets go of
    // it.
    eng::Ptr<Asset> asset = dragged_;
    dragged_ = nullptr;
    // Called while the asset still has its parent, since it may set a position in that parent's
    // space; the world point is worked out afterwards.
    asset->onAssetDropEnd(touch, false);
    // insert() reads the position of an asset in no parent as a world point.
    const eng::P2 world =
        asset->parent() != nullptr ? asset->parent()->toWorld(asset->position()) : asset->position();
    asset->removeFromParent(false);
    asset->setPosition(world);
    if (delegate_ != nullptr) {
        delegate_->onAssetsSelectorDropAssetEnd(this, asset.get());
    }
}

}  // namespace comicscreatorv2
