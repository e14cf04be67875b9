/*
 * Draws the part of a sprite that a percentage uncovers. The sprite is held but not added as a
 * child, so draw() renders it with this node's transform and combines both nodes' colours and
 * opacities.
 */
#include "engine/render/FillBarNode.h"

#include <algorithm>

namespace eng {

FillBarNode* FillBarNode::create(ImageNode* sprite) {
    return make<FillBarNode>(sprite);
}

bool FillBarNode::init(ImageNode* sprite) {
    if (!sprite || !GraphNode::init()) {
        return false;
    }
    setAnchor(P2(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

void FillBarNode::setSprite(ImageNode* sprite) {
    sprite_ = sprite;
    // The size is copied only here. Clearing the sprite keeps the old size, and draw() then shows
    // nothing.
    if (sprite) {
        setContentSize(sprite->contentSize());
    }
}

void FillBarNode::setPercent(float percent) {
    percent_ = std::min(100.f, std::max(0.f, percent));
}

void FillBarNode::draw(RenderQueue& queue, const Xform& world) {
    if (!sprite_ || percent_ <= 0.f) {
        return;
    }
    const Sz& s = contentSize();
    const float alpha = percent_ / 100.f;
    // Per axis: the shown fraction is the whole where the rate is 0 and the percentage where it is 1,
    // placed around the midpoint.
    auto span = [alpha](float rate, float mid, float& lo, float& hi) {
        // At 40 percent with rate 1 and midpoint 0.5, frac is 0.4, lo is 0.5 * 0.6 = 0.3 and hi is
        // 0.7. With rate 0 the span is 0 to 1.
        const float r = std::min(1.f, std::max(0.f, rate));
        const float m = std::min(1.f, std::max(0.f, mid));
        const float frac = (1.f - r) + alpha * r;
        lo = m * (1.f - frac);
        hi = lo + frac;
    };
    float x0, x1, y0, y1;
    span(rate_.x, midpoint_.x, x0, x1);
    span(rate_.y, midpoint_.y, y0, y1);
    const RGB8& tint = displayedColor();
    const RGB8& own = sprite_->color();
    // Channels multiply as fractions of 255: 128 with 200 gives 100.
    const RGBA8 color(static_cast<uint8_t>(tint.r * own.r / 255), static_cast<uint8_t>(tint.g * own.g / 255),
                      static_cast<uint8_t>(tint.b * own.b / 255),
                      static_cast<uint8_t>(displayedOpacity() * sprite_->opacity() / 255));
    sprite_->drawPart(queue, world, x0 * s.w, y0 * s.h, x1 * s.w, y1 * s.h, color);
}

}  // namespace eng
