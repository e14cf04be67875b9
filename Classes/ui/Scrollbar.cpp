/*
 * Draws a flat background and a bar over it as two child shapes. Every setter ends in redraw,
 * which clears both shapes and draws them again from the stored fields. Size and bar width changes
 * go through setBarOffset first, so the stored offset always suits the current geometry.
 */
#include "ui/Scrollbar.h"

#include <algorithm>

#include "engine/render/ShapeNode.h"

Scrollbar* Scrollbar::create() {
    return eng::make<Scrollbar>();
}

bool Scrollbar::init() {
    if (!eng::GraphNode::init()) {
        return false;
    }
    _background = eng::ShapeNode::create();
    _bar = eng::ShapeNode::create();
    for (eng::ShapeNode* shape : {_background, _bar}) {
        shape->setAnchor(eng::P2(0.f, 0.f));
        shape->setPosition(0.f, 0.f);
        addChild(shape);
    }
    redraw();
    return true;
}

void Scrollbar::setContentSize(const eng::Sz& size) {
    eng::GraphNode::setContentSize(size);
    // The size can be set before init has made the shapes; there is nothing to redraw then.
    if (_bar) {
        setBarOffset(_barOffset);
    }
}

void Scrollbar::setBarWidth(float width) {
    _barWidth = std::max(0.f, width);
    setBarOffset(_barOffset);
}

void Scrollbar::setBarOffset(float x) {
    // With width 100 and bar 30 the limit is 70, so an offset of 90 becomes 70. A bar wider than
    // the track gives limit 0, since std::clamp needs its upper bound not below the lower.
    const float limit = std::max(0.f, contentSize().w - _barWidth);
    _barOffset = std::clamp(x, 0.f, limit);
    redraw();
}

void Scrollbar::setBarColor(const eng::RGBAf& color) {
    _barColor = color;
    redraw();
}

void Scrollbar::setBackgroundColor(const eng::RGBAf& color) {
    _backgroundColor = color;
    redraw();
}

void Scrollbar::redraw() {
    if (!_background || !_bar) {
        return;
    }
    const eng::Sz s = contentSize();
    _background->clear();
    _bar->clear();
    if (s.w > 0.f && s.h > 0.f) {
        _background->drawSolidRect(eng::P2(0.f, 0.f), eng::P2(s.w, s.h), _backgroundColor);
    }
    if (_barWidth > 0.f && s.h > 0.f) {
        _bar->drawSolidRect(eng::P2(_barOffset, 0.f), eng::P2(_barOffset + _barWidth, s.h), _barColor);
    }
}
