#pragma once

#include "engine/GraphNode.h"

#include <functional>

namespace eng {

// Base of everything a ButtonBar holds: selection, activation with its callback, an enabled flag and an
// optional wait time after each activation. Items also work without a bar: programs drive
// select/unselect/activate by hand.
class BarItem : public GraphNode {
public:
    using Callback = std::function<void(BarItem*)>;

    static BarItem* create();
    bool init() override;

    void setAction(Callback fn);
    // The target is not retained; it must outlive the item or clear the action.
    void setAction(Counted* target, Handler handler);

    // Runs the callback unless the item is disabled or still waiting after its previous activation.
    virtual void activate();
    virtual void select();
    virtual void unselect();
    bool selected() const { return selected_; }

    virtual void setEnabled(bool on);
    // False while disabled and while the wait time after an activation runs.
    bool enabled() const;
    bool enabledFlag() const { return enabled_; }

    // The item's rectangle in its parent's space, used for hit tests.
    virtual Box hitRect() const;

    // After each activation the item counts as disabled for this many seconds of engine time. 0 = none.
    void setCooldown(float seconds);
    float cooldown() const { return cooldown_; }
    bool coolingDown() const;

protected:
    // Called whenever the selected or enabled state, as seen from outside, may have changed.
    virtual void refreshLook() {}

private:
    void scheduleLookRefresh(float delay);

    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
    float cooldown_ = 0.f;
    double readyAt_ = 0.0;
    bool cooling_ = false;
};

}  // namespace eng
