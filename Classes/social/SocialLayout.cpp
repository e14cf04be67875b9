/*
 * Fits nodes to the placeholders of a scene document and routes touches to button bars. The layout
 * functions keep no state and do nothing useful with null arguments, returning early instead.
 * BarTouchRouter keeps one thing between calls, the bar that accepted the touch in begin, and
 * passes the rest of that touch to it alone.
 */
#include "social/SocialLayout.h"

#include <algorithm>

#include "engine/GraphNode.h"
#include "engine/Pointer.h"
#include "engine/Ptr.h"
#include "engine/controls/BarItem.h"
#include "engine/controls/ButtonBar.h"
#include "scenedoc/Placeholder.h"
#include "ui/UIUtils.h"

namespace social {

eng::RGBA8 inkColor() {
    return eng::RGBA8(58, 71, 141, 255);
}

void fitToPlaceholder(eng::GraphNode* node, const eng::GraphNode* placeholder) {
    if (node == nullptr || placeholder == nullptr) {
        return;
    }
    const eng::Sz box = Placeholder::frameOf(placeholder).size;
    const eng::Sz own = node->contentSize();
    // An empty node cannot be scaled to a size, and the division below would be by zero.
    if (own.w <= 0.f || own.h <= 0.f) {
        return;
    }
    // The smaller ratio keeps the whole node inside the box: 200 by 100 in a box of 100 by 80
    // gives min(0.5, 0.8) = 0.5. It multiplies the scale the node already has.
    const float scale = std::min(box.w / own.w, box.h / own.h);
    node->setScale(node->scaleX() * scale, node->scaleY() * scale);
}

eng::GraphNode* boxForPlaceholder(eng::GraphNode* placeholder, eng::GraphNode* parent) {
    if (placeholder == nullptr || parent == nullptr) {
        return nullptr;
    }
    eng::GraphNode* box = eng::GraphNode::create();
    box->setContentSize(Placeholder::frameOf(placeholder).size);
    UIUtils::replacePlaceholder(placeholder, box, parent, eng::P2(0.5f, 0.5f));
    return box;
}

bool touchInside(const eng::GraphNode* node, const eng::Pointer* touch) {
    if (node == nullptr || touch == nullptr) {
        return false;
    }
    // Compared in the node's own space, so its position and scale need no separate handling. The
    // edges count as inside.
    const eng::P2 p = node->fromWorld(touch->location());
    const eng::Sz s = node->contentSize();
    return p.x >= 0.f && p.y >= 0.f && p.x <= s.w && p.y <= s.h;
}

bool BarTouchRouter::begin(std::initializer_list<eng::ButtonBar*> bars, eng::Pointer* touch,
                           eng::PointerEvent* event) {
    bar_ = nullptr;
    for (eng::ButtonBar* bar : bars) {
        // The first bar to accept wins, so the order of the list matters where bars overlap. Bars
        // that are not running are passed over.
        if (bar != nullptr && bar->running() && bar->pointerBegan(touch, event)) {
            bar_ = bar;
            return true;
        }
    }
    return false;
}

bool BarTouchRouter::moved(eng::Pointer* touch, eng::PointerEvent* event) {
    if (bar_ == nullptr) {
        return false;
    }
    bar_->pointerMoved(touch, event);
    return true;
}

bool BarTouchRouter::ended(eng::Pointer* touch, eng::PointerEvent* event) {
    if (bar_ == nullptr) {
        return false;
    }
    // The bar's action may remove the bar, so a reference is held through the call. bar_ is
    // cleared first, so tracking() is already false when that action runs, and no member is used
    // afterwards.
    eng::Ptr<eng::ButtonBar> bar(bar_);
    bar_ = nullptr;
    bar->pointerEnded(touch, event);
    return true;
}

bool BarTouchRouter::cancelled(eng::Pointer* touch, eng::PointerEvent* event) {
    if (bar_ == nullptr) {
        return false;
    }
    eng::Ptr<eng::ButtonBar> bar(bar_);
    bar_ = nullptr;
    bar->pointerCancelled(touch, event);
    return true;
}

}  // namespace social
