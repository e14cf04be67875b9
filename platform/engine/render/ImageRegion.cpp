/*
 * Fills in a sprite frame after checking it; the short create form passes no rotation and the
 * rectangle's own size, which describes an untrimmed image.
 */
#include "engine/render/ImageRegion.h"

namespace eng {

ImageRegion* ImageRegion::create(Surface* surface, const Box& rect) {
    return make<ImageRegion>(surface, rect, false, P2(), rect.size);
}

ImageRegion* ImageRegion::create(Surface* surface, const Box& rect, bool rotated, const P2& offset,
                                 const Sz& originalSize) {
    return make<ImageRegion>(surface, rect, rotated, offset, originalSize);
}

bool ImageRegion::init(Surface* surface, const Box& rect, bool rotated, const P2& offset,
                       const Sz& originalSize) {
    if (!surface || rect.size.w <= 0.f || rect.size.h <= 0.f) {
        return false;
    }
    surface_ = surface;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    // The fallback replaces both sides together: an original size of 64x0 becomes the full size of
    // rect.
    originalSize_ = (originalSize.w > 0.f && originalSize.h > 0.f) ? originalSize : rect.size;
    return true;
}

}  // namespace eng
