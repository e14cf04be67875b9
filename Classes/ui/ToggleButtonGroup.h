#pragma once

#include <vector>

#include "engine/Counted.h"

class Button;

// Toggle buttons of which at most one is selected. The buttons are not held: each leaves its group when
// it is destroyed or joins another one. The group sees them as plain buttons, since selecting is all it does
// with them: of a toggle and its group, only the toggle knows the other.
class ToggleButtonGroup : public eng::Counted {
public:
    static ToggleButtonGroup* create();
    bool init() { return true; }
    ~ToggleButtonGroup() override;

    void addToggleButton(Button* button);
    void removeToggleButton(Button* button);
    // Unselects every button of the group and selects `button`.
    void select(Button* button);
    // Forgets every button.
    void clear();
    const std::vector<Button*>& buttons() const { return _buttons; }

private:
    std::vector<Button*> _buttons;
};
