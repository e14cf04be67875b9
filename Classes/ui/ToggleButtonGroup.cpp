#include "ui/ToggleButtonGroup.h"

#include <algorithm>

#include "ui/ToggleButton.h"

ToggleButtonGroup* ToggleButtonGroup::create() {
    return eng::make<ToggleButtonGroup>();
}

ToggleButtonGroup::~ToggleButtonGroup() = default;

void ToggleButtonGroup::addToggleButton(ToggleButton* button) {
    if (button && std::find(_buttons.begin(), _buttons.end(), button) == _buttons.end()) {
        _buttons.push_back(button);
    }
}

void ToggleButtonGroup::removeToggleButton(ToggleButton* button) {
    auto it = std::find(_buttons.begin(), _buttons.end(), button);
    if (it != _buttons.end()) {
        _buttons.erase(it);
    }
}

void ToggleButtonGroup::select(ToggleButton* button) {
    for (ToggleButton* b : _buttons) {
        b->setSelected(false);
    }
    if (button) {
        button->setSelected(true);
    }
}

void ToggleButtonGroup::clear() {
    _buttons.clear();
}
