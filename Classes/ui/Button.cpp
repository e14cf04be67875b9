/*
 * Shows one of two images and turns a touch into a callback. The pointer listener is attached
 * while the button is in a running scene and feeds the touch methods, which share one hit test. A
 * touch must begin on the button to be followed, and the place where it lifts decides whether fire
 * runs.
 */
#include "ui/Button.h"

#include "engine/InputRouter.h"
#include "engine/PointerListener.h"
#include "engine/Stage.h"

Button* Button::create(eng::GraphNode* normal) {
    return create(normal, nullptr);
}

Button* Button::create(eng::GraphNode* normal, eng::GraphNode* selected) {
    auto* button = new Button();
    if (!button->init(normal, selected)) {
        delete button;
        return nullptr;
    }
    // The caller must add the button to a parent or retain it, or the pool releases it.
    button->autorelease();
    return button;
}

Button::Button() {
    _listener = eng::PointerListener::create();
    _listener->setSwallow(true);
    _listener->bind(this, &Button::onTouchBegan, &Button::onTouchMoved, &Button::onTouchEnded,
                    &Button::onTouchCancelled);
}

Button::~Button() {
    // The listener is bound to this object's methods, so it must not stay attached after the
    // object is gone.
    if (_listener->attached()) {
        eng::Stage::instance()->input()->detach(_listener.get());
    }
}

bool Button::init(eng::GraphNode* normal) {
    return init(normal, nullptr);
}

bool Button::init(eng::GraphNode* normal, eng::GraphNode* selected) {
    if (!eng::GraphNode::init() || !normal) {
        return false;
    }
    _normal = normal;
    _selected = selected;
    setAnchor(eng::P2(0.5f, 0.5f));
    // The button takes the scaled size of the normal image alone: 100 x 40 at scale 0.5 gives 50 x
    // 20, with both images centred at (25, 10). Scaling the image later does not resize the
    // button.
    const eng::Sz size(normal->contentSize().w * normal->scaleX(),
                       normal->contentSize().h * normal->scaleY());
    setContentSize(size);
    for (eng::GraphNode* image : {normal, selected}) {
        if (!image) {
            continue;
        }
        image->setAnchor(eng::P2(0.5f, 0.5f));
        image->setPosition(size.w * 0.5f, size.h * 0.5f);
        addChild(image);
    }
    setSelected(false);
    return true;
}

void Button::setSelected(bool selected) {
    // Without a selected image the normal one must stay visible, or a pressed button would vanish.
    if (!_selected) {
        _normal->setVisible(true);
        return;
    }
    _selected->setVisible(selected);
    _normal->setVisible(!selected);
}

bool Button::isSelected() const {
    return _selected && _selected->visible();
}

void Button::setEnabled(bool enabled) {
    _listener->setEnabled(enabled);
}

bool Button::isEnabled() const {
    return _listener->enabled();
}

void Button::setConsumeTouch(bool consume) {
    _listener->setSwallow(consume);
}

bool Button::hit(const eng::Pointer* touch) const {
    if (!touch) {
        return false;
    }
    const eng::P2 p = pointerInNode(touch);
    const eng::Sz s = contentSize();
    // The extra size is split between opposite sides: a 100 x 40 button with an extra 20 x 10 is
    // hit from (-10, -5) to (110, 45), in its own coordinates.
    const eng::Box area(-_extraTouchArea.w * 0.5f, -_extraTouchArea.h * 0.5f, s.w + _extraTouchArea.w,
                        s.h + _extraTouchArea.h);
    return area.contains(p);
}

bool Button::onTouchBegan(eng::Pointer* touch, eng::PointerEvent*) {
    if (!hit(touch)) {
        return false;
    }
    setSelected(true);
    return true;
}

void Button::onTouchMoved(eng::Pointer* touch, eng::PointerEvent*) {
    if (!hit(touch)) {
        setSelected(false);
    }
}

void Button::onTouchEnded(eng::Pointer* touch, eng::PointerEvent*) {
    if (hit(touch)) {
        // The image is reset before the callback, which may remove the button.
        setSelected(false);
        fire();
    }
}

void Button::onTouchCancelled(eng::Pointer*, eng::PointerEvent*) {
    setSelected(false);
}

void Button::fire() {
    if (_callback) {
        // The callback may drop the last reference to this button.
        eng::Ptr<Button> keep(this);
        // A copy is called, since the callback may replace _callback through setCallback while it
        // is running.
        Callback callback = _callback;
        callback(this);
    }
}

void Button::onEnter() {
    eng::GraphNode::onEnter();
    if (!_listener->attached()) {
        eng::Stage::instance()->input()->attach(_listener.get(), this);
    }
}

void Button::onExit() {
    if (_listener->attached()) {
        eng::Stage::instance()->input()->detach(_listener.get());
    }
    eng::GraphNode::onExit();
}
