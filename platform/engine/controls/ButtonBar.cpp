/*
 * Turns one pointer's begin, move and end into select, unselect and activate calls on the bar's
 * items. pointerBegan claims a pointer by storing its id and setting tracking_; the other handlers
 * ignore pointers with a different id. selected_ is the item under the claimed pointer and may be
 * null while tracking goes on. The listener is created in init and attached to the stage's input
 * router between onEnter and onExit. The layout methods are separate from this and only set item
 * positions.
 */
#include "engine/controls/ButtonBar.h"

#include "engine/InputRouter.h"
#include "engine/Pointer.h"
#include "engine/PointerListener.h"
#include "engine/Stage.h"
#include "engine/controls/BarItem.h"

namespace eng {

ButtonBar* ButtonBar::create(const std::vector<BarItem*>& items) {
    return make<ButtonBar>(items);
}

bool ButtonBar::init(const std::vector<BarItem*>& items) {
    if (!Plane::init()) {
        return false;
    }
    setAnchor(P2(0.f, 0.f));
    setAnchorIgnored(false);
    for (BarItem* item : items) {
        addItem(item);
    }
    listener_ = PointerListener::create();
    listener_->setSwallow(true);
    listener_->bind(this, &ButtonBar::pointerBegan, &ButtonBar::pointerMoved, &ButtonBar::pointerEnded,
                    &ButtonBar::pointerCancelled);
    return true;
}

void ButtonBar::addItem(BarItem* item, int z) {
    if (item) {
        addChild(item, z);
    }
}

std::vector<BarItem*> ButtonBar::items() const {
    std::vector<BarItem*> out;
    for (GraphNode* c : children()) {
        if (auto* item = dynamic_cast<BarItem*>(c)) {
            out.push_back(item);
        }
    }
    return out;
}

void ButtonBar::onEnter() {
    Plane::onEnter();
    // Attached while on stage only: removal with cleanup detaches listeners, and a bar may be re-added.
    if (listener_ && !listener_->attached()) {
        Stage::instance()->input()->attach(listener_.get(), this);
    }
}

void ButtonBar::onExit() {
    if (listener_ && listener_->attached()) {
        Stage::instance()->input()->detach(listener_.get());
    }
    // Leaving in the middle of a touch unselects the item without activating it. tracking_ must be
    // cleared too, or pointerBegan would refuse every touch after the bar is added again.
    if (selected_) {
        selected_->unselect();
        selected_ = nullptr;
    }
    tracking_ = false;
    Plane::onExit();
}

BarItem* ButtonBar::itemAt(const Pointer* pointer) const {
    // hitRect() is in the item's parent's space, which is the bar's, so the world location is
    // converted first.
    P2 local = fromWorld(pointer->location());
    std::vector<GraphNode*> kids = children();
    // Topmost first, so overlapping items answer in the order they are drawn.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<BarItem*>(*it);
        if (item && item->visible() && item->enabled() && item->hitRect().contains(local)) {
            return item;
        }
    }
    return nullptr;
}

bool ButtonBar::pointerBegan(Pointer* pointer, PointerEvent*) {
    if (!pointer || tracking_ || !enabled_ || !visible()) {
        return false;
    }
    // A hidden ancestor hides the bar as well, so the touch is left for others.
    for (const GraphNode* n = parent(); n; n = n->parent()) {
        if (!n->visible()) {
            return false;
        }
    }
    BarItem* item = itemAt(pointer);
    if (!item) {
        return false;
    }
    selected_ = item;
    tracking_ = true;
    trackedId_ = pointer->id();
    item->select();
    return true;
}

void ButtonBar::pointerMoved(Pointer* pointer, PointerEvent*) {
    if (!pointer || !tracking_ || pointer->id() != trackedId_) {
        return;
    }
    BarItem* item = itemAt(pointer);
    // Covers staying on the same item and staying off all items, so select() is not repeated on
    // every move. An item that becomes disabled under the pointer is no longer found by itemAt and
    // gets unselected below.
    if (item == selected_.get()) {
        return;
    }
    if (selected_) {
        selected_->unselect();
    }
    selected_ = item;
    if (item) {
        item->select();
    }
}

void ButtonBar::pointerEnded(Pointer* pointer, PointerEvent*) {
    if (!pointer || !tracking_ || pointer->id() != trackedId_) {
        return;
    }
    // The item's callback may remove this bar from the tree.
    Ptr<ButtonBar> self(this);
    // The touch state is cleared before activate(), so the callback finds the bar idle; the local
    // Ptr keeps the item alive meanwhile.
    tracking_ = false;
    Ptr<BarItem> item = selected_;
    selected_ = nullptr;
    if (item) {
        item->unselect();
        item->activate();
    }
}

void ButtonBar::pointerCancelled(Pointer* pointer, PointerEvent*) {
    if (!pointer || !tracking_ || pointer->id() != trackedId_) {
        return;
    }
    tracking_ = false;
    if (selected_) {
        selected_->unselect();
        selected_ = nullptr;
    }
}

void ButtonBar::layoutRow(float padding) {
    std::vector<BarItem*> list = items();
    // Starting at -padding leaves one gap fewer than there are items: widths 100 and 60 with
    // padding 10 give -10 + 110 + 70 = 170.
    float width = -padding;
    for (BarItem* item : list) {
        width += item->contentSize().w * item->scaleX() + padding;
    }
    float x = -width / 2.f;
    for (BarItem* item : list) {
        float w = item->contentSize().w * item->scaleX();
        // x is the item's left edge, and the anchor share of its width is added to get the
        // position. In the example x starts at -85, so with centred anchors the items land at -35
        // and 55.
        item->setPosition(P2(x + w * item->anchor().x, 0.f));
        x += w + padding;
    }
}

void ButtonBar::layoutColumn(float padding) {
    std::vector<BarItem*> list = items();
    float height = -padding;
    for (BarItem* item : list) {
        height += item->contentSize().h * item->scaleY() + padding;
    }
    // Starts at the top edge and works down, so the first item gets the highest place. Heights 40
    // and 20 with padding 10 total 70: y starts at 35, and centred anchors put the items at 15 and
    // -25.
    float y = height / 2.f;
    for (BarItem* item : list) {
        float h = item->contentSize().h * item->scaleY();
        item->setPosition(P2(0.f, y - h * (1.f - item->anchor().y)));
        y -= h + padding;
    }
}

}  // namespace eng
