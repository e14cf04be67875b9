/*
 * Records an asset's transform and panel in init and puts them back in restore, which leaves the
 * saved values as they are. The transform is set first; the asset changes parent only if its panel
 * differs from the saved one.
 */
#include "comics_creator/AssetSnapshot.h"

#include "comics_creator/Asset.h"
#include "comics_creator/Frame.h"

namespace comicscreatorv2 {

AssetSnapshot* AssetSnapshot::create(Asset* asset) {
    return eng::make<AssetSnapshot>(asset);
}

bool AssetSnapshot::init(Asset* asset) {
    if (asset == nullptr) {
        return false;
    }
    asset_ = asset;
    position_ = asset->position();
    scaleX_ = asset->scaleX();
    scaleY_ = asset->scaleY();
    rotation_ = asset->rotation();
    flip_ = asset->isFlipX();
    frame_ = asset->frame();
    return true;
}

void AssetSnapshot::restore() {
    Asset* asset = asset_.get();
    eng::Ptr<Asset> keep(asset);
    asset->setPosition(position_);
    asset->setScale(scaleX_, scaleY_);
    asset->setRotation(rotation_);
    // flip() takes no target state, so it is called only when the mirroring differs.
    if (asset->isFlipX() != flip_) {
        asset->flip();
    }
    if (asset->frame() == frame_.get()) {
        return;
    }
    // Called while the asset is still in its old parent.
    asset->onBeforeRemove();
    if (asset->parent() != nullptr) {
        asset->removeFromParent(false);
    }
    if (!frame_) {
        return;
    }
    // The frame's world point of the saved position, so that insert finds this panel again.
    asset->setPosition(frame_->toWorld(position_));
    asset->insert(frame_.get());
    asset->onInsert();
}

}  // namespace comicscreatorv2
