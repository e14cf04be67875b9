/*
 * Turns a fractional stroke size and opaque colours into the outline and text colour settings of
 * the base label.
 */
#include "engine/render/StrokeTextNode.h"

#include <cmath>

namespace eng {

StrokeTextNode* StrokeTextNode::create(const std::string& text, const std::string& font, float size,
                                       const Sz& box, HAlign h, VAlign v) {
    return make<StrokeTextNode>(text, font, size, box, h, v);
}

void StrokeTextNode::setStroke(const RGB8& color, float size) {
    strokeSize_ = size > 0.f ? size : 0.f;
    // The small bias keeps float noise from adding a pixel: 2.0004 stays 2, while 1.2 becomes 2.
    setOutline(RGBA8(color.r, color.g, color.b, 255), static_cast<int>(std::ceil(strokeSize_ - 0.001f)));
}

void StrokeTextNode::setFill(const RGB8& color) {
    setTextColor(RGBA8(color.r, color.g, color.b, 255));
}

}  // namespace eng
