/*
 * Shows one of several items at a time by keeping just the current one as a child. setIndex does
 * the swap and passes on the enabled and selected state; activate moves to the next item and then
 * runs the base activation.
 */
#include "engine/controls/SwitchBarItem.h"

namespace eng {

SwitchBarItem* SwitchBarItem::create(const std::vector<BarItem*>& items) {
    return make<SwitchBarItem>(items);
}

bool SwitchBarItem::init(const std::vector<BarItem*>& items) {
    if (!BarItem::init()) {
        return false;
    }
    for (BarItem* item : items) {
        addItem(item);
    }
    // An empty list, or one holding only nulls, makes creation fail.
    return !items_.empty();
}

void SwitchBarItem::addItem(BarItem* item) {
    if (!item) {
        return;
    }
    items_.emplace_back(item);
    if (items_.size() == 1) {
        setIndex(0);
    }
}

BarItem* SwitchBarItem::current() const {
    return index_ < items_.size() ? items_[index_].get() : nullptr;
}

void SwitchBarItem::setIndex(size_t index) {
    if (index >= items_.size()) {
        return;
    }
    BarItem* old = current();
    if (old && old->parent() == this) {
        // Removed without cleanup, since the item stays in items_ and may be shown again.
        removeChild(old, false);
    }
    index_ = index;
    BarItem* item = items_[index_].get();
    if (item->parent() && item->parent() != this) {
        item->removeFromParent(false);
    }
    Sz s = item->contentSize();
    // The bar item takes the scaled size: a 100 x 40 item at scale 0.5 gives 50 x 20, and a
    // centred anchor puts it at (25, 10).
    Sz drawn(s.w * item->scaleX(), s.h * item->scaleY());
    setContentSize(drawn);
    item->setAnchorIgnored(false);
    item->setPosition(P2(drawn.w * item->anchor().x, drawn.h * item->anchor().y));
    if (!item->parent()) {
        addChild(item);
    }
    item->setEnabled(enabledFlag());
    if (selected()) {
        item->select();
    } else {
        item->unselect();
    }
}

void SwitchBarItem::activate() {
    if (!enabled()) {
        return;
    }
    if (!items_.empty()) {
        // With three items, index 2 goes on to 0.
        setIndex((index_ + 1) % items_.size());
    }
    BarItem::activate();
}

void SwitchBarItem::select() {
    BarItem::select();
    if (BarItem* c = current()) {
        c->select();
    }
}

void SwitchBarItem::unselect() {
    BarItem::unselect();
    if (BarItem* c = current()) {
        c->unselect();
    }
}

void SwitchBarItem::setEnabled(bool on) {
    BarItem::setEnabled(on);
    for (auto& item : items_) {
        item->setEnabled(on);
    }
}

}  // namespace eng
