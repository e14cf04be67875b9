#pragma once

#include <vector>

#include "engine/Counted.h"

class ToggleButton;

// Toggle buttons of which at most one is selected. The buttons are not held: each leaves its group when
// it is destroyed or joins another one.
class ToggleButtonGroup : public eng::Counted {
public:
    static ToggleButtonGroup* create();
    bool init() { return true; }
    ~ToggleButtonGroup() override;

    void addToggleButton(ToggleButton* button);
    void removeToggleButton(ToggleButton* button);
    // Unselects every button of the group and selects `button`.
    void select(ToggleButton* button);
    // Forgets every button.
    void clear();
    const std::vector<ToggleButton*>& buttons() const { return _buttons; }

private:
    std::vector<ToggleButton*> _buttons;
};
