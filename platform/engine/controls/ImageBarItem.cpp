/*
 * Shows one of up to three child nodes according to the item's enabled and selected state. Each
 * setter goes through swapImage(), which takes the new node as a child, and then refreshLook(),
 * which leaves a single image visible. The slots hold references of their own beside the child
 * list.
 */
#include "engine/controls/ImageBarItem.h"

namespace eng {

ImageBarItem* ImageBarItem::create(GraphNode* normal, GraphNode* pressed, GraphNode* disabled) {
    return make<ImageBarItem>(normal, pressed, disabled);
}

bool ImageBarItem::init(GraphNode* normal, GraphNode* pressed, GraphNode* disabled) {
    if (!BarItem::init() || !normal) {
        return false;
    }
    setNormal(normal);
    setPressed(pressed);
    setDisabled(disabled);
    return true;
}

void ImageBarItem::swapImage(Ptr<GraphNode>& slot, GraphNode* node) {
    if (slot.get() == node) {
        return;
    }
    // An image that has since been moved to another parent is left there.
    if (slot && slot->parent() == this) {
        removeChild(slot.get(), true);
    }
    slot = node;
    if (node) {
        if (node->parent()) {
            node->removeFromParent(false);
        }
        node->setAnchor(P2(0.f, 0.f));
        node->setPosition(P2(0.f, 0.f));
        addChild(node);
    }
}

void ImageBarItem::setNormal(GraphNode* node) {
    if (!node) {
        return;  // an item always has a normal image
    }
    swapImage(normal_, node);
    Sz s = node->contentSize();
    // A 100 by 40 image at scale 2 by 1 makes the item 200 by 40.
    setContentSize(Sz(s.w * node->scaleX(), s.h * node->scaleY()));
    refreshLook();
}

void ImageBarItem::setPressed(GraphNode* node) {
    swapImage(pressed_, node);
    refreshLook();
}

void ImageBarItem::setDisabled(GraphNode* node) {
    swapImage(disabled_, node);
    refreshLook();
}

void ImageBarItem::refreshLook() {
    if (!normal_) {
        return;
    }
    GraphNode* shown = normal_.get();
    // Disabled wins over selected; with no disabled or pressed image the normal one stands in.
    if (!enabled()) {
        if (disabled_) {
            shown = disabled_.get();
        }
    } else if (selected() && pressed_) {
        shown = pressed_.get();
    }
    for (GraphNode* n : {normal_.get(), pressed_.get(), disabled_.get()}) {
        if (n) {
            n->setVisible(n == shown);
        }
    }
}

}  // namespace eng
