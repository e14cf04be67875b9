#pragma once

#include "engine/Counted.h"
#include "engine/Geometry.h"
#include "engine/Pointer.h"
#include "engine/Ptr.h"

namespace comicscreatorv2 {

// Hung on a dragged asset as its user object: the touch that drags it, the asset's world position
// when the drag began (where it goes back to) and the offset from the touch to the asset.
class AssetTouchMoveInfo : public eng::Counted {
public:
    static AssetTouchMoveInfo* create(eng::Pointer* touch, const eng::P2& start, const eng::P2& offset) {
        return eng::make<AssetTouchMoveInfo>(touch, start, offset);
    }
    bool init(eng::Pointer* touch, const eng::P2& start, const eng::P2& offset) {
        touch_ = touch;
        start_ = start;
        offset_ = offset;
        return true;
    }
    eng::Pointer* touch() const { return touch_.get(); }
    const eng::P2& start() const { return start_; }
    const eng::P2& offset() const { return offset_; }
    void setOffset(const eng::P2& o) { offset_ = o; }

private:
    eng::Ptr<eng::Pointer> touch_;
    eng::P2 start_;
    eng::P2 offset_;
};

}  // namespace comicscreatorv2
