#pragma once

#include "engine/render/ScissorNode.h"

namespace eng {
class Pointer;
}

namespace comicscreatorv2 {

class Asset;

// One panel: anchored at its bottom left and clipped to its own rectangle. Its children are assets;
// the background among them carries kBackgroundTag.
class Frame : public eng::ScissorNode {
public:
    static constexpr int kBackgroundTag = 1001;

    static Frame* create(const eng::Sz& size);
    bool init(const eng::Sz& size);

    // The panel's rectangle in world space.
    eng::Box worldBox() const;
    // The topmost asset under the touch, when the touch started in this panel; null otherwise.
    Asset* selectedAsset(eng::Pointer* touch) const;
};

}  // namespace comicscreatorv2
