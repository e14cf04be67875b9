/*
 * Makes a picture fill a whole panel, and shows it as a card while it is dragged. onAssetDropBegin
 * hides the sprite and adds the card as a child under kHighlightTag; onAssetDropEnd undoes both
 * and moves the asset to the finger. insert then tests that point against a panel, and placeAt
 * swaps out the panel's old background.
 */
#include "comics_creator/BackgroundAsset.h"

#include <algorithm>
#include <vector>

#include "comics_creator/BackgroundAssetPreview.h"
#include "comics_creator/CustomScaleTo.h"
#include "comics_creator/Frame.h"
#include "engine/BasicMotions.h"
#include "engine/CompositeMotions.h"
#include "engine/InstantMotions.h"
#include "engine/Pointer.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"

namespace comicscreatorv2 {

BackgroundAsset* BackgroundAsset::create(const std::string& imagePath, AssetCategory* category) {
    return eng::make<BackgroundAsset>(imagePath, category);
}

// Without a parent the position counts as a world point, which is how AssetsSelector leaves a
// dropped asset. A result of false means nothing was changed.
bool BackgroundAsset::insert(Frame* frame) {
    if (frame == nullptr) {
        return false;
    }
    const eng::P2 centre = parent() != nullptr ? parent()->toWorld(position()) : position();
    if (!frame->worldBox().contains(centre)) {
        return false;
    }
    placeAt(frame, frame->fromWorld(centre));
    return true;
}

// The drop point goes unused, as a background is centred in its panel wherever it was let go.
void BackgroundAsset::placeAt(Frame* frame, const eng::P2& /*framePoint*/) {
    if (eng::GraphNode* previous = frame->childByTag(Frame::kBackgroundTag)) {
        if (previous != this) {
            frame->removeChild(previous);
        }
    }
    const eng::Sz fs = frame->contentSize();
    const eng::Sz ps = contentSize();
    // The larger ratio leaves no gap: a 200 by 200 picture in a 400 by 300 panel gets max(2, 1.5)
    // = 2 and overlaps by 50 above and below.
    const float cover = (ps.w > 0.f && ps.h > 0.f) ? std::max(fs.w / ps.w, fs.h / ps.h) : 1.f;
    // Keeps the asset alive between leaving its old parent and joining the frame.
    eng::Ptr<Asset> keep(this);
    if (parent() != nullptr) {
        removeFromParent(false);
    }
    setPosition(eng::P2(fs.w * 0.5f, fs.h * 0.5f));
    setScaleUnclamped(cover, cover);
    frame->addChild(this, 0, Frame::kBackgroundTag);
}

void BackgroundAsset::doRemoveAnimation() {
    // The animation runs on a copy, so it does not depend on the asset staying in the panel.
    Asset* ghost = addVanishingCopy();
    if (ghost == nullptr) {
        return;
    }
    auto* shrink =
        eng::make<eng::EasedMotion>(CustomScaleTo::create(0.3f, 0.f, 0.f), eng::Curve::BackIn, -1.f);
    ghost->run(eng::make<eng::Chain>(std::vector<eng::Motion*>{shrink, eng::make<eng::DetachMotion>()}));
}

void BackgroundAsset::onAssetDropBegin(eng::Pointer* touch, bool /*fromCanvas*/) {
    if (!sprite_ || childByTag(kHighlightTag) != nullptr) {
        return;
    }
    eng::SceneRoot* scene = eng::Stage::instance()->running();
    const float sceneH = scene != nullptr ? scene->contentSize().h : 768.f;
    const eng::Sz ps = sprite_->contentSize();
    const float h = sceneH * 0.3f;
    // The width follows the picture's proportions: in a scene 768 high the card is 230.4 high, and
    // a 200 by 100 picture makes it 460.8 wide.
    const float w = ps.h > 0.f ? h * ps.w / ps.h : h;
    BackgroundAssetPreview* card = BackgroundAssetPreview::create(sprite_.get(), eng::Sz(w, h));
    if (card == nullptr) {
        return;
    }
    // Hidden only once the card exists, so a failed card leaves the picture showing.
    sprite_->setVisible(false);
    card->setAnchor(eng::P2(0.5f, 0.5f));
    card->setPosition(contentSize().w * 0.5f, contentSize().h * 0.5f);
    addChild(card, 1, kHighlightTag);
    float sx = 1.f;
    float sy = 1.f;
    // The card inherits the scales of the asset and its ancestors, so their product is divided
    // out: under an asset at 0.5 in an unscaled scene it ends at scale 2 and keeps its intended
    // size.
    for (eng::GraphNode* n = this; n != nullptr; n = n->parent()) {
        sx *= n->scaleX();
        sy *= n->scaleY();
    }
    card->setScale(0.f);
    card->run(eng::make<eng::EasedMotion>(eng::make<eng::ScaleTo>(0.3f, 1.f / sx, 1.f / sy),
                                          eng::Curve::BackOut, -1.f));
    if (touch != nullptr) {
        card->run(eng::make<eng::MoveTo>(0.1f, fromWorld(touch->location())));
    }
}

void BackgroundAsset::onAssetDropEnd(eng::Pointer* touch, bool /*fromCanvas*/) {
    removeChildByTag(kHighlightTag);
    if (sprite_) {
        sprite_->setVisible(true);
    }
    if (touch != nullptr) {
        // Uses the parent's space, or world space without a parent, which is how insert reads the
        // position.
        setPosition(parent() != nullptr ? parent()->fromWorld(touch->location()) : touch->location());
    }
}

}  // namespace comicscreatorv2
