/*
 * Implements a picture that can be scaled, turned, mirrored, selected and moved between frames.
 * The node carries position, rotation and the clamped scale, while its child sprite carries the
 * mirroring, the selection shimmer and the pop, so a pop never disturbs the asset's own scale.
 * Entering a frame goes through placeInFrame or placeAt, which detach the asset from its old
 * parent first. Removal is animated on a copy left in the parent, not on the asset itself.
 */
#include "comics_creator/Asset.h"

#include <algorithm>
#include <vector>

#include "app/Utils.h"
#include "comics_creator/Constants.h"
#include "comics_creator/CustomScaleTo.h"
#include "comics_creator/Frame.h"
#include "engine/BasicMotions.h"
#include "engine/CompositeMotions.h"
#include "engine/InstantMotions.h"
#include "engine/Pointer.h"
#include "engine/render/MaskNode.h"
#include "ui/MovingGradient.h"

namespace comicscreatorv2 {

Asset* Asset::create(const std::string& imagePath, AssetCategory* category) {
    return eng::make<Asset>(imagePath, category);
}

bool Asset::init(const std::string& imagePath, AssetCategory* category) {
    if (!eng::GraphNode::init()) {
        return false;
    }
    eng::ImageNode* sprite = eng::ImageNode::createFromFile(Constants::getAssetsRootPath() + imagePath);
    if (sprite == nullptr) {
        return false;
    }
    sprite_ = sprite;
    category_ = category;
    imagePath_ = imagePath;
    setAnchor(eng::P2(0.5f, 0.5f));
    setContentSize(sprite->contentSize());
    sprite->setAnchor(eng::P2(0.5f, 0.5f));
    sprite->setPosition(sprite->contentSize().w * 0.5f, sprite->contentSize().h * 0.5f);
    addChild(sprite);
    return true;
}

Asset* Asset::copy() const {
    return Asset::create(imagePath_, category_);
}

bool Asset::isFlipX() const {
    return sprite_ && sprite_->flipX();
}

float Asset::clamp(float s) const {
    // The limits are virtual, so a derived kind can narrow or widen them. With the plain 0.3 to
    // 2.3, a request for 3 gives 2.3 and one for 0 gives 0.3.
    return std::min(std::max(s, getMinScale()), getMaxScale());
}

void Asset::setScale(float s) {
    setScaleRaw(clamp(s), clamp(s));
}

void Asset::setScale(float sx, float sy) {
    setScaleRaw(clamp(sx), clamp(sy));
}

void Asset::setScaleX(float sx) {
    // The other axis is passed on as it stands, so a value set past the limits by
    // setScaleUnclamped survives.
    setScaleRaw(clamp(sx), scaleY());
}

void Asset::setScaleY(float sy) {
    setScaleRaw(scaleX(), clamp(sy));
}

bool Asset::scaleUp() {
    const float want = scale() + 0.1f;
    setScale(want);
    // False means the clamp cut the step, not that nothing changed: from 2.25 the wanted 2.35
    // becomes 2.3, which grows the asset and still returns false.
    return scale() == want;
}

bool Asset::scaleDown() {
    const float want = scale() - 0.1f;
    setScale(want);
    return scale() == want;
}

bool Asset::flip() {
    if (!sprite_) {
        return false;
    }
    sprite_->setFlipX(!sprite_->flipX());
    // The highlight's stencil is a separate picture, so it must be mirrored too, or the shimmer
    // would keep the old outline.
    if (eng::GraphNode* mask = sprite_->childByTag(kHighlightTag)) {
        if (auto* stencil = dynamic_cast<eng::ImageNode*>(static_cast<eng::MaskNode*>(mask)->stencil())) {
            stencil->setFlipX(sprite_->flipX());
        }
    }
    return true;
}

bool Asset::rotateCW() {
    setRotation(rotation() + 10.f);
    return true;
}

bool Asset::rotateCCW() {
    setRotation(rotation() - 10.f);
    return true;
}

Frame* Asset::frame() const {
    return dynamic_cast<Frame*>(parent());
}

void Asset::placeInFrame(Frame* frame, const eng::P2& world, int z, int tag) {
    // Leaving the old parent may drop the last reference to the asset; this one keeps it alive
    // until the frame takes it.
    eng::Ptr<Asset> keep(this);
    if (parent() != nullptr) {
        removeFromParent(false);
    }
    setPosition(frame->fromWorld(world));
    frame->addChild(this, z, tag);
}

void Asset::placeAt(Frame* frame, const eng::P2& framePoint) {
    eng::Ptr<Asset> keep(this);
    if (parent() != nullptr) {
        removeFromParent(false);
    }
    setPosition(framePoint);
    frame->addChild(this, getBaseZOrder());
}

bool Asset::insert(Frame* frame) {
    if (frame == nullptr) {
        return false;
    }
    // A position is relative to the parent, so it is converted to world space; without a parent it
    // is taken as a world point already. This must happen before placeInFrame detaches the asset.
    const eng::P2 centre = parent() != nullptr ? parent()->toWorld(position()) : position();
    if (!frame->worldBox().contains(centre)) {
        return false;
    }
    placeInFrame(frame, centre, getBaseZOrder(), -1);
    return true;
}

void Asset::onBeforeRemove() {
    doRemoveAnimation();
}

Asset* Asset::addVanishingCopy() {
    eng::GraphNode* holder = parent();
    if (holder == nullptr) {
        return nullptr;
    }
    Asset* ghost = copy();
    if (ghost == nullptr) {
        return nullptr;
    }
    ghost->vanishing_ = true;
    ghost->setPosition(position());
    // The unclamped setter copies the scale exactly, even where the original lies outside the
    // copy's own limits.
    ghost->setScaleUnclamped(scaleX(), scaleY());
    ghost->setRotation(rotation());
    if (isFlipX()) {
        ghost->flip();
    }
    holder->addChild(ghost, z());
    return ghost;
}

void Asset::doRemoveAnimation() {
    // The copy plays the animation, so the asset can leave its parent at once. Without a parent,
    // or if the copy cannot be made, there is simply no animation.
    Asset* ghost = addVanishingCopy();
    if (ghost == nullptr) {
        return;
    }
    ghost->run(eng::make<eng::Forever>(eng::make<eng::TurnBy>(0.4f, 360.f)));
    // Runs beside the endless spin and ends it by detaching the copy after 0.5 s, about one and a
    // quarter turns at 0.4 s each.
    ghost->run(eng::make<eng::Chain>(
        std::vector<eng::Motion*>{CustomScaleTo::create(0.5f, 0.f, 0.f), eng::make<eng::DetachMotion>()}));
}

bool Asset::hasHighlight() const {
    return sprite_ && sprite_->childByTag(kHighlightTag) != nullptr;
}

void Asset::onSelect() {
    // Selecting twice adds no second shimmer, since an existing highlight ends the call here.
    if (!sprite_ || sprite_->surface() == nullptr || hasHighlight()) {
        return;
    }
    // Built from the sprite's own surface and texture rectangle, so the shimmer is cut to the
    // picture's outline and not to its bounding box.
    eng::ImageNode* stencil =
        eng::ImageNode::createFromSurface(sprite_->surface(), sprite_->textureRect(), sprite_->rectRotated());
    stencil->setFlipX(sprite_->flipX());
    stencil->setAnchor(eng::P2(0.f, 0.f));
    eng::MaskNode* clip = eng::MaskNode::create(stencil);
    clip->setAlphaThreshold(0.5f);
    clip->setContentSize(sprite_->contentSize());
    MovingGradient* shimmer =
        MovingGradient::create(eng::RGBA8{255, 255, 255, 120}, eng::RGBA8{255, 255, 255, 20});
    shimmer->setContentSize(sprite_->contentSize());
    clip->addChild(shimmer);
    sprite_->addChild(clip, 0, kHighlightTag);
}

void Asset::onUnselect() {
    if (sprite_) {
        sprite_->removeChildByTag(kHighlightTag);
    }
}

void Asset::onAssetDropBegin(eng::Pointer* /*touch*/, bool fromCanvas) {
    if (!fromCanvas) {
        runScaleAction(0.6f);
    }
}

void Asset::onAssetDropEnd(eng::Pointer* /*touch*/, bool /*fromCanvas*/) {}

bool Asset::isTouchInAsset(eng::Pointer* touch) {
    if (!sprite_ || touch == nullptr) {
        return false;
    }
    // The shimmer would answer for the pixel; read the picture alone.
    eng::Ptr<eng::GraphNode> highlight(sprite_->childByTag(kHighlightTag));
    if (highlight) {
        highlight->removeFromParent(false);
    }
    const bool hit = Utils::sharedUtils()->touchInNode(touch, sprite_.get(), true);
    if (highlight) {
        sprite_->addChild(highlight.get(), 0, kHighlightTag);
    }
    return hit;
}

void Asset::runScaleAction(float factor) {
    if (!sprite_) {
        return;
    }
    if (scaleAction_ && !scaleAction_->done()) {
        // A pop still running is first set to its end scale, so that the scale read below is the
        // resting one. Otherwise a second pop begun at 0.8 on the way back to 1 would settle at
        // 0.8, and repeated pops would shrink the sprite.
        sprite_->setScale(scaleAction_->targetX(), scaleAction_->targetY());
        sprite_->stop(scaleAction_.get());
    }
    const float sx = sprite_->scaleX();
    const float sy = sprite_->scaleY();
    sprite_->setScale(sx * factor, sy * factor);
    auto* back = eng::make<eng::ScaleTo>(0.3f, sx, sy);
    scaleAction_ = back;
    sprite_->run(eng::make<eng::EasedMotion>(back, eng::Curve::BackInOut, -1.f));
}

}  // namespace comicscreatorv2
