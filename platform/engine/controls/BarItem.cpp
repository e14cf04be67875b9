/*
 * Runs an item's action and holds the item back for a set time afterwards. activate() stores the
 * end of the wait in readyAt_, and enabled() compares that with the clock, so the item is ready
 * again even before the timer has refreshed its look.
 */
#include "engine/controls/BarItem.h"

#include "engine/Clock.h"
#include "engine/Ptr.h"

namespace eng {

namespace {
const char* const kCooldownKey = "BarItem::cooldownEnded";
}

BarItem* BarItem::create() {
    return make<BarItem>();
}

bool BarItem::init() {
    if (!GraphNode::init()) {
        return false;
    }
    setAnchor(P2(0.5f, 0.5f));
    return true;
}

void BarItem::setAction(Callback fn) {
    callback_ = std::move(fn);
}

void BarItem::setAction(Counted* target, Handler handler) {
    // A null target or handler clears the action, replacing whichever kind was set before.
    if (!target || !handler) {
        callback_ = nullptr;
        return;
    }
    callback_ = [target, handler](BarItem* sender) { (target->*handler)(sender); };
}

void BarItem::activate() {
    if (!enabled()) {
        return;
    }
    // The wait starts before the callback runs, so a callback that calls activate() again is
    // turned away by the enabled() check.
    if (cooldown_ > 0.f) {
        cooling_ = true;
        readyAt_ = Clock::seconds() + cooldown_;
        scheduleLookRefresh(cooldown_);
        refreshLook();
    }
    if (callback_) {
        // The callback may remove this item from its parent; keep it alive until the call returns.
        Ptr<BarItem> self(this);
        // Runs a copy, so a callback that calls setAction does not destroy the function being
        // executed.
        Callback fn = callback_;
        fn(this);
    }
}

void BarItem::scheduleLookRefresh(float delay) {
    // The clock decides whether the item waits; the timer only refreshes the look once the wait is over.
    once(
        [this](float) {
            // If the timer fires early, say at 1.9 s of a 2 s wait, it is set again for the
            // remaining 0.1 s.
            if (coolingDown()) {
                scheduleLookRefresh(static_cast<float>(readyAt_ - Clock::seconds()));
            } else {
                refreshLook();
            }
        },
        kCooldownKey, delay);
}

void BarItem::select() {
    selected_ = true;
    refreshLook();
}

void BarItem::unselect() {
    selected_ = false;
    refreshLook();
}

void BarItem::setEnabled(bool on) {
    if (enabled_ != on) {
        enabled_ = on;
        refreshLook();
    }
}

bool BarItem::coolingDown() const {
    return cooling_ && Clock::seconds() < readyAt_;
}

bool BarItem::enabled() const {
    return enabled_ && !coolingDown();
}

Box BarItem::hitRect() const {
    return bounds();
}

void BarItem::setCooldown(float seconds) {
    // A wait already running keeps its end time; the new length counts from the next activation.
    cooldown_ = seconds > 0.f ? seconds : 0.f;
}

}  // namespace eng
