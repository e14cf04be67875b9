#pragma once

#include "engine/Ptr.h"
#include "ui/Button.h"

class ToggleButtonGroup;

// A button that stays selected once tapped; within a group, selecting one unselects the others. Tapping
// a selected toggle does nothing.
class ToggleButton : public Button {
public:
    static ToggleButton* create(eng::GraphNode* normal);
    static ToggleButton* create(eng::GraphNode* normal, eng::GraphNode* selected);
    ~ToggleButton() override;

    bool onTouchBegan(eng::Pointer* touch, eng::PointerEvent* event) override;
    void onTouchMoved(eng::Pointer* touch, eng::PointerEvent* event) override;
    void onTouchEnded(eng::Pointer* touch, eng::PointerEvent* event) override;
    void onTouchCancelled(eng::Pointer* touch, eng::PointerEvent* event) override;

    // Leaves the old group and joins the new one (held with a reference); null leaves any group.
    void setGroup(ToggleButtonGroup* group);
    ToggleButtonGroup* group() const { return _group.get(); }

private:
    eng::Ptr<ToggleButtonGroup> _group;
};
