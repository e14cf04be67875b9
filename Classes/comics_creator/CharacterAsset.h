#pragma once

#include "comics_creator/Asset.h"

namespace comicscreatorv2 {

// A character on the page: scales in steps of 0.1 within [0.3, 2.3], turns by 10 degrees, flips, and
// follows two-finger pinches and turns.
class CharacterAsset : public Asset {
public:
    static CharacterAsset* create(const std::string& imagePath, AssetCategory* category);

    bool supportsGesture() const override { return true; }
    // Shows the two-finger tip until the child has used the gesture once.
    void onInsert() override;
    void onBeforeRemove() override;
    void onAssetDropBegin(eng::Pointer* touch, bool fromCanvas) override;
    // The child has found the two-finger gesture: the tip is not shown again.
    void onGesture() override;
};

}  // namespace comicscreatorv2
