#pragma once

#include "engine/Plane.h"
#include "engine/PointerListener.h"
#include "engine/Ptr.h"
#include "engine/controls/BarItem.h"

#include <vector>

namespace eng {

class Pointer;
class PointerEvent;

// A menu: holds items and turns one touch at a time into select / unselect / activate. A touch is claimed
// (and swallowed) only when it begins on an enabled, visible item; moving off unselects it, moving onto
// another item selects that one, ending activates the selected item, cancelling just unselects. The
// handlers are public so that owners can forward touches by hand. Unlike other planes the bar honours its
// anchor, which starts at the corner, so a bar placed at (0,0) has its origin at its parent's origin.
class ButtonBar : public Plane {
public:
    static ButtonBar* create(const std::vector<BarItem*>& items = {});
    bool init(const std::vector<BarItem*>& items);

    void addItem(BarItem* item, int z = 0);
    std::vector<BarItem*> items() const;

    // A disabled bar is shown but ignores touches.
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }

    // Lines the items up around the bar's origin with `padding` between neighbours.
    void layoutRow(float padding);
    void layoutColumn(float padding);

    bool pointerBegan(Pointer* pointer, PointerEvent* event);
    void pointerMoved(Pointer* pointer, PointerEvent* event);
    void pointerEnded(Pointer* pointer, PointerEvent* event);
    void pointerCancelled(Pointer* pointer, PointerEvent* event);

    BarItem* selectedItem() const { return selected_.get(); }
    bool tracking() const { return tracking_; }

    void onEnter() override;
    void onExit() override;

private:
    BarItem* itemAt(const Pointer* pointer) const;

    Ptr<PointerListener> listener_;
    Ptr<BarItem> selected_;
    bool enabled_ = true;
    bool tracking_ = false;
    int trackedId_ = -1;
};

}  // namespace eng
