#pragma once

#include <string>

#include "engine/BasicMotions.h"
#include "engine/GraphNode.h"
#include "engine/Ptr.h"
#include "engine/render/ImageNode.h"

namespace eng {
class Pointer;
}  // namespace eng

namespace comicscreatorv2 {

class AssetCategory;
class Frame;

// A picture on the page: a sprite centred in the asset (anchor at the centre, content size the
// sprite's). The plain Asset is what a vanishing copy is; the kinds derive from it. Every scale given
// to an asset is clamped to [getMinScale, getMaxScale].
class Asset : public eng::GraphNode {
public:
    static constexpr int kHighlightTag = 101;

    // The plain kind; null when the picture cannot be loaded.
    static Asset* create(const std::string& imagePath, AssetCategory* category);

    virtual float getMaxScale() const { return 2.3f; }
    virtual float getMinScale() const { return 0.3f; }
    virtual int getBaseZOrder() const { return 1; }
    using eng::GraphNode::init;
    // `imagePath` relative to the assets root; false when the picture cannot be loaded.
    virtual bool init(const std::string& imagePath, AssetCategory* category);
    // A plain asset of the same picture and category (autoreleased).
    virtual Asset* copy() const;
    virtual bool isFlipX() const;
    virtual bool scaleUp();
    virtual bool scaleDown();
    virtual bool flip();
    virtual bool rotateCW();
    virtual bool rotateCCW();
    // Takes the asset when its world centre lies in the frame's world rectangle.
    virtual bool insert(Frame* frame);
    // Puts the asset into the frame centred at a point of the frame's space, as insert() does once it
    // has taken the asset; reading a document uses it so that no world round trip moves the asset.
    virtual void placeAt(Frame* frame, const eng::P2& framePoint);
    virtual void onInsert() {}
    virtual void onBeforeRemove();
    virtual void doRemoveAnimation();
    virtual void onSelect();
    virtual void onUnselect();
    virtual void onAssetDropBegin(eng::Pointer* touch, bool fromCanvas);
    virtual void onAssetDropEnd(eng::Pointer* touch, bool fromCanvas);
    // Transparent pixels never catch a touch.
    virtual bool isTouchInAsset(eng::Pointer* touch);
    virtual bool supportsGesture() const { return false; }
    virtual void onGesture() {}
    virtual void onDoubleTap() {}
    virtual std::string buildExtraData() const { return std::string(); }
    virtual void restoreWithExtraData(const std::string& /*extra*/) {}

    void setScale(float s) override;
    void setScale(float sx, float sy) override;
    void setScaleX(float sx) override;
    void setScaleY(float sy) override;
    // Past the clamp: for the vanishing copy's shrink and for backgrounds covering their panel.
    void setScaleUnclamped(float sx, float sy) { setScaleRaw(sx, sy); }

    eng::ImageNode* sprite() const { return sprite_.get(); }
    AssetCategory* category() const { return category_; }
    const std::string& imagePath() const { return imagePath_; }
    // The frame holding the asset, or null (floating in the scene, or in none).
    Frame* frame() const;
    bool hasHighlight() const;
    // A copy made to vanish: not part of the page, never selected, never stored.
    bool isVanishing() const { return vanishing_; }

protected:
    // The pop: the sprite jumps to `factor` times its scale and eases back.
    void runScaleAction(float factor);
    float clamp(float s) const;
    // Places the asset centred at the frame point of `world` and adds it with `z`, `tag`.
    void placeInFrame(Frame* frame, const eng::P2& world, int z, int tag);
    // A copy of this asset in its parent, where it is, marked as vanishing; null without a parent.
    Asset* addVanishingCopy();

    eng::Ptr<eng::ImageNode> sprite_;
    AssetCategory* category_ = nullptr;
    std::string imagePath_;
    eng::Ptr<eng::ScaleTo> scaleAction_;
    bool vanishing_ = false;
};

}  // namespace comicscreatorv2
