/*
 * Makes a button latch: a touch that ends inside an unselected toggle selects it, through its
 * group if it has one, and then fires. The toggle holds a reference to its group, while the group
 * keeps only a bare pointer back. That is why setGroup and the destructor must unregister the
 * toggle.
 */
#include "ui/ToggleButton.h"

#include "ui/ToggleButtonGroup.h"

ToggleButton* ToggleButton::create(eng::GraphNode* normal) {
    return create(normal, nullptr);
}

ToggleButton* ToggleButton::create(eng::GraphNode* normal, eng::GraphNode* selected) {
    auto* button = new ToggleButton();
    if (!button->init(normal, selected)) {
        delete button;
        return nullptr;
    }
    button->autorelease();
    return button;
}

ToggleButton::~ToggleButton() {
    if (_group) {
        _group->removeToggleButton(this);
    }
}

void ToggleButton::setGroup(ToggleButtonGroup* group) {
    if (_group.get() == group) {
        return;
    }
    if (_group) {
        // Done before _group is reassigned, as that may release the last reference to the old
        // group.
        _group->removeToggleButton(this);
    }
    _group = group;
    if (_group) {
        _group->addToggleButton(this);
    }
}

bool ToggleButton::onTouchBegan(eng::Pointer* touch, eng::PointerEvent*) {
    return hit(touch);
}

void ToggleButton::onTouchMoved(eng::Pointer*, eng::PointerEvent*) {}

void ToggleButton::onTouchEnded(eng::Pointer* touch, eng::PointerEvent*) {
    if (!hit(touch) || isSelected()) {
        return;
    }
    if (_group) {
        _group->select(this);
    } else {
        setSelected(true);
    }
    // Fired last, so the handler already sees the new selection.
    fire();
}

void ToggleButton::onTouchCancelled(eng::Pointer*, eng::PointerEvent*) {
    setSelected(!isSelected());
}
