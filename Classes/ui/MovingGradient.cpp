/*
 * Scrolls two mirrored gradients downwards without end. setContentSize stacks them from the
 * bottom, and tick lowers both and moves the bottom one to the top once it is out of the box. The
 * list order is shared state: its front must be the lower gradient.
 */
#include "ui/MovingGradient.h"

#include <utility>

MovingGradient* MovingGradient::create(const eng::RGBA8& colorA, const eng::RGBA8& colorB) {
    return eng::make<MovingGradient>(colorA, colorB);
}

bool MovingGradient::init(const eng::RGBA8& colorA, const eng::RGBA8& colorB) {
    if (!eng::GraphNode::init()) {
        return false;
    }
    CustomGradient* ab = CustomGradient::create(colorA, colorB);
    CustomGradient* ba = CustomGradient::create(colorB, colorA);
    if (ab == nullptr || ba == nullptr) {
        return false;
    }
    for (CustomGradient* g : {ab, ba}) {
        _gradients.emplace_back(g);
        addChild(g);
    }
    setContentSize(eng::Sz());
    return true;
}

// A layer that ignores its anchor is placed by its bottom edge.
float MovingGradient::anchorY(const eng::GraphNode* n) {
    return n->anchorIgnored() ? 0.f : n->anchor().y;
}

void MovingGradient::setContentSize(const eng::Sz& size) {
    eng::GraphNode::setContentSize(size);
    stack();
}

// Adds each anchor's share of the height so the edges meet: at height 100 with anchor 0.5 the
// positions are 50 and 150. Resizing restarts the motion from here.
void MovingGradient::stack() {
    float below = 0.f;
    for (const auto& g : _gradients) {
        g->setContentSize(contentSize());
        const float h = g->contentSize().h;
        g->setPosition(0.f, below + h * anchorY(g.get()));
        below += h;
    }
}

void MovingGradient::onEnter() {
    eng::GraphNode::onEnter();
    scheduleTick();
}

void MovingGradient::onExit() {
    unscheduleTick();
    eng::GraphNode::onExit();
}

void MovingGradient::tick(float dt) {
    if (contentSize().w == 0.f || contentSize().h == 0.f || _gradients.empty()) {
        return;
    }
    for (const auto& g : _gradients) {
        const float h = g->contentSize().h;
        // Speed follows the height: 100 high moves 200 units per second.
        g->setPositionY(g->positionY() - dt * (h / kPeriod));
    }
    CustomGradient* first = _gradients.front().get();
    const float firstTop = first->positionY() + first->contentSize().h * (1.f - anchorY(first));
    if (firstTop < 0.f) {
        CustomGradient* last = _gradients.back().get();
        const float lastTop = last->positionY() + last->contentSize().h * (1.f - anchorY(last));
        // Placed from the other's top edge, not a fixed height, so overshoot leaves no gap: at
        // height 100, a top at -3 means the other's is at 97, where this one's bottom goes.
        first->setPositionY(lastTop + anchorY(first) * first->contentSize().h);
        // Restores the bottom-first order that the next tick relies on.
        std::swap(_gradients.front(), _gradients.back());
    }
}
