#pragma once

#include "comics_creator/Asset.h"

namespace comicscreatorv2 {

// What characters and objects share on the page: they scale in steps of 0.1 within [0.3, 2.3], turn by
// 10 degrees, flip, and follow two-finger pinches and turns, with the two-finger tip shown until the
// child has used the gesture once.
class GestureAsset : public Asset {
public:
    bool supportsGesture() const override { return true; }
    // Shows the two-finger tip until the child has used the gesture once.
    void onInsert() override;
    void onBeforeRemove() override;
    void onAssetDropBegin(eng::Pointer* touch, bool fromCanvas) override;
    // The child has found the two-finger gesture: the tip is not shown again.
    void onGesture() override;
};

}  // namespace comicscreatorv2
