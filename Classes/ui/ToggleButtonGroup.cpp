/*
 * Keeps a list of unowned buttons without duplicates and moves the selection among them. A button
 * must be removed before it dies, because select calls through every stored pointer.
 */
#include "ui/ToggleButtonGroup.h"

#include <algorithm>

#include "ui/Button.h"

ToggleButtonGroup* ToggleButtonGroup::create() {
    return eng::make<ToggleButtonGroup>();
}

ToggleButtonGroup::~ToggleButtonGroup() = default;

void ToggleButtonGroup::addToggleButton(Button* button) {
    if (button && std::find(_buttons.begin(), _buttons.end(), button) == _buttons.end()) {
        _buttons.push_back(button);
    }
}

void ToggleButtonGroup::removeToggleButton(Button* button) {
    auto it = std::find(_buttons.begin(), _buttons.end(), button);
    if (it != _buttons.end()) {
        _buttons.erase(it);
    }
}

void ToggleButtonGroup::select(Button* button) {
    // Clearing all first means a null `button` simply leaves nothing selected.
    for (Button* b : _buttons) {
        b->setSelected(false);
    }
    if (button) {
        button->setSelected(true);
    }
}

void ToggleButtonGroup::clear() {
    _buttons.clear();
}
