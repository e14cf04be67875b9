#pragma once

#include "engine/Counted.h"
#include "engine/Geometry.h"
#include "engine/Ptr.h"
#include "engine/render/Surface.h"

namespace eng {

// A sprite frame: a rectangle of a surface with how it is stored and how it is placed.
// `rect` is in texels with its origin at the top-left texel and the upright size of the image; a rotated
// region is stored in the surface turned a quarter turn clockwise and so covers rect.h x rect.w texels.
// `offset` moves the trimmed rectangle from the centre of `originalSize` (y up); `originalSize` is the
// untrimmed size the sprite takes as its content size.
class ImageRegion : public Counted {
public:
    static ImageRegion* create(Surface* surface, const Box& rect);
    static ImageRegion* create(Surface* surface, const Box& rect, bool rotated, const P2& offset,
                               const Sz& originalSize);
    bool init(Surface* surface, const Box& rect, bool rotated, const P2& offset, const Sz& originalSize);

    Surface* surface() const { return surface_.get(); }
    const Box& rect() const { return rect_; }
    bool rotated() const { return rotated_; }
    const P2& offset() const { return offset_; }
    const Sz& originalSize() const { return originalSize_; }

private:
    Ptr<Surface> surface_;
    Box rect_;
    bool rotated_ = false;
    P2 offset_;
    Sz originalSize_;
};

}  // namespace eng
