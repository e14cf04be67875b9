#pragma once

#include "engine/GraphNode.h"
#include "engine/Ptr.h"

namespace eng {
class ShapeNode;
}

// A horizontal scroll indicator: a background rectangle of the node's size and a bar of the same
// height, moved along it by its offset.
class Scrollbar : public eng::GraphNode {
public:
    static Scrollbar* create();
    bool init() override;

    void setContentSize(const eng::Sz& size) override;
    void setBarWidth(float width);
    float barWidth() const { return _barWidth; }
    // Clamped to [0, width - bar width].
    void setBarOffset(float x);
    float barOffset() const { return _barOffset; }
    void setBarColor(const eng::RGBAf& color);
    void setBackgroundColor(const eng::RGBAf& color);
    const eng::RGBAf& barColor() const { return _barColor; }
    const eng::RGBAf& backgroundColor() const { return _backgroundColor; }

private:
    void redraw();

    eng::ShapeNode* _background = nullptr;
    eng::ShapeNode* _bar = nullptr;
    float _barWidth = 0.f;
    float _barOffset = 0.f;
    eng::RGBAf _barColor{0.f, 0.f, 0.f, 1.f};
    eng::RGBAf _backgroundColor{0.5f, 0.5f, 0.5f, 1.f};
};
