#pragma once

#include "engine/render/TextNode.h"

namespace eng {

// The older label kind: an opaque stroke of a fractional size and a fill colour, on top of TextNode's layout.
class StrokeTextNode : public TextNode {
public:
    static StrokeTextNode* create(const std::string& text, const std::string& font, float size,
                                  const Sz& box = Sz(), HAlign h = HAlign::Center, VAlign v = VAlign::Top);

    // A stroke of `size` pixels (rounded up to whole pixels); 0 removes it.
    void setStroke(const RGB8& color, float size);
    void clearStroke() { setStroke(RGB8(0, 0, 0), 0.f); }
    float strokeSize() const { return strokeSize_; }
    void setFill(const RGB8& color);
    RGB8 fill() const { return textColor().rgb(); }

private:
    float strokeSize_ = 0.f;
};

}  // namespace eng
