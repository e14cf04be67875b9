/*
 * Shows a line of text centred when it fits its box and as two scrolling copies when it does not.
 * setText measures the text and chooses the mode, tick moves both copies and wraps them, and visit
 * clips them to the box. Ticks are scheduled only between onEnter and onExit.
 */
#include "ui/MarqueeText.h"

#include <cmath>

#include "engine/RenderQueue.h"
#include "ui/UIUtils.h"

MarqueeText* MarqueeText::create(int font, float size) {
    return eng::make<MarqueeText>(font, size);
}

bool MarqueeText::init(int font, float size) {
    if (!eng::GraphNode::init()) {
        return false;
    }
    _label1 = UIUtils::labelTTF2("", font, size, 0, 0.f);
    _label2 = UIUtils::labelTTF2("", font, size, 0, 0.f);
    if (!_label1 || !_label2) {
        return false;
    }
    for (eng::TextNode* l : {_label1.get(), _label2.get()}) {
        l->setKerning(0.f);
        l->setAnchor(eng::P2(0.f, 0.5f));
        addChild(l);
    }
    return true;
}

void MarqueeText::setScrollSpeed(float unitsPerSecond) {
    // Zero and negative speeds are ignored and the old one stays; wrapping handles only copies
    // that leave on the left.
    if (unitsPerSecond > 0.f) {
        _speed = unitsPerSecond;
    }
}

void MarqueeText::setLabelsColor(const eng::RGB8& color) {
    for (eng::TextNode* l : {_label1.get(), _label2.get()}) {
        // Each label keeps its own alpha.
        l->setTextColor(eng::RGBA8(color.r, color.g, color.b, l->textColor().a));
    }
}

void MarqueeText::setContentSize(const eng::Sz& size) {
    eng::GraphNode::setContentSize(size);
    // The size can be set before init has made the labels. Only the height is applied here, not
    // the choice between still and scrolling.
    if (_label1) {
        _label1->setPositionY(size.h * 0.5f);
        _label2->setPositionY(size.h * 0.5f);
    }
}

// Fit and centring are judged here against the current width, so give the node its size first. In
// a 200 wide box, text 260 wide with a gap of 20 puts the second copy at 280; text exactly 200
// wide stays still.
void MarqueeText::setText(const std::string& text) {
    _text = text;
    _label1->stopAll();
    _label2->stopAll();
    _scrolling = false;
    // An earlier text that fitted left the first label anchored at its middle, while scrolling
    // positions count from the left edge.
    for (eng::TextNode* l : {_label1.get(), _label2.get()}) {
        l->setAnchor(eng::P2(0.f, 0.5f));
    }
    _label1->setPositionX(0.f);
    _label1->setText(text);
    const float width = _label1->contentSize().w;
    if (width > contentSize().w) {
        _label2->setText(text);
        _label2->setPositionX(width + _gap);
        _scrolling = true;
        return;
    }
    _label2->setText("");
    _label2->setPositionX(0.f);
    _label1->setAnchor(eng::P2(0.5f, _label1->anchor().y));
    _label1->setPositionX(contentSize().w * 0.5f);
}

void MarqueeText::onEnter() {
    eng::GraphNode::onEnter();
    scheduleTick();
}

void MarqueeText::onExit() {
    unscheduleTick();
    eng::GraphNode::onExit();
}

// Both copies move together each frame and a copy that has left the box is queued behind the other at
// once, so the gap between them stays exact however the frames fall.
void MarqueeText::tick(float dt) {
    if (!_scrolling) {
        return;
    }
    const float step = dt * _speed;
    for (eng::TextNode* l : {_label1.get(), _label2.get()}) {
        l->setPositionX(l->positionX() - step);
    }
    // Both copies must have moved before either wraps, because the new place is taken from the
    // other's position. With 260 wide text and a gap of 20, a copy at -262 has its partner at 18
    // and goes to 18 + 260 + 20 = 298.
    wrap(_label1.get(), _label2.get());
    wrap(_label2.get(), _label1.get());
}

void MarqueeText::wrap(eng::TextNode* label, eng::TextNode* other) {
    // Right end at the box's left edge.
    const float endX = -label->contentSize().w * (1.f - label->anchor().x);
    if (label->positionX() <= endX) {
        label->setPositionX(other->positionX() + other->contentSize().w + _gap);
    }
}

void MarqueeText::visit(eng::RenderQueue& queue, const eng::Xform& parentWorld) {
    // Returning before the clip is pushed keeps pushes and pops paired.
    if (!visible()) {
        return;
    }
    // The clip is the node's rectangle as actually drawn, whatever the scales of its ancestors.
    const eng::Xform world = parentWorld * localXform();
    queue.pushClip(world.apply(eng::Box(0.f, 0.f, contentSize().w, contentSize().h)));
    eng::GraphNode::visit(queue, parentWorld);
    queue.popClip();
}
