#pragma once

#include "comics_creator/Asset.h"

namespace comicscreatorv2 {

// A panel's background: covers its panel, sits at z 0 with the frame's background tag, and refuses
// scaling, rotation, flipping and gestures. While dragged it shows as a card.
class BackgroundAsset : public Asset {
public:
    static BackgroundAsset* create(const std::string& imagePath, AssetCategory* category);

    int getBaseZOrder() const override { return 0; }
    bool scaleUp() override { return false; }
    bool scaleDown() override { return false; }
    bool flip() override { return false; }
    bool rotateCW() override { return false; }
    bool rotateCCW() override { return false; }
    bool supportsGesture() const override { return false; }
    // The frame sets a background's scale; the asset's own setters and rotation ignore callers.
    void setScale(float) override {}
    void setScale(float, float) override {}
    void setScaleX(float) override {}
    void setScaleY(float) override {}
    void setRotation(float) override {}
    // Replaces the panel's previous background (without animation) and covers the panel.
    bool insert(Frame* frame) override;
    // Wherever the point, a background covers its panel.
    void placeAt(Frame* frame, const eng::P2& framePoint) override;
    void doRemoveAnimation() override;
    void onAssetDropBegin(eng::Pointer* touch, bool fromCanvas) override;
    void onAssetDropEnd(eng::Pointer* touch, bool fromCanvas) override;
};

}  // namespace comicscreatorv2
