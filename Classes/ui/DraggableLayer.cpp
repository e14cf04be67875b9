/*
 * Slides a panel vertically between open, closed and hidden positions, by call or by drag. A drag
 * moves the panel directly, and touchEnded then calls open or close to settle it. Each of open,
 * close and hide stops running motions, tells the delegate, sets the new state and moves; the
 * closing delegate call follows the move. The panel is put on the back-key stack by open and taken
 * off by close, hide and leaving the scene.
 */
#include "ui/DraggableLayer.h"

#include "engine/BasicMotions.h"
#include "engine/CompositeMotions.h"
#include "engine/InputRouter.h"
#include "engine/InstantMotions.h"
#include "engine/Pointer.h"
#include "engine/PointerListener.h"
#include "engine/Stage.h"
#include "ui/BackKeyHandler.h"
#include "ui/DraggableLayerDelegate.h"

DraggableLayer::DraggableLayer(Direction direction) : _direction(direction) {
    _listener = eng::PointerListener::create();
    _listener->setSwallow(true);
    // Touches stay off until onEnter has attached the listener.
    _listener->setEnabled(false);
    // A cancelled drag settles like an ended one, so the panel never stays half way.
    _listener->bind(this, &DraggableLayer::touchBegan, &DraggableLayer::touchMoved,
                    &DraggableLayer::touchEnded, &DraggableLayer::touchEnded);
}

DraggableLayer::~DraggableLayer() {
    if (_listener->attached()) {
        eng::Stage::instance()->input()->detach(_listener.get());
    }
    BackKeyHandler::sharedBackKeyHandler()->removeListener(this);
}

bool DraggableLayer::onBackKeyPressed() {
    if (isOpen()) {
        close(true);
    }
    // The key counts as handled even when the panel is not open, which keeps it off the stack
    // until open pushes it again.
    return true;
}

eng::Motion* DraggableLayer::openAction(const eng::P2& target) {
    // The returned motion becomes the first step of a chain whose second step reports the end and
    // enables touch again, so it has to finish.
    return eng::make<eng::MoveTo>(kMoveSeconds, target);
}

eng::Motion* DraggableLayer::closeAction(const eng::P2& target) {
    return eng::make<eng::MoveTo>(kMoveSeconds, target);
}

eng::Motion* DraggableLayer::hideAction(const eng::P2& target) {
    return eng::make<eng::MoveTo>(kMoveSeconds, target);
}

void DraggableLayer::open(bool animated) {
    // Stopping a running move also drops its final call, so a move that is interrupted never
    // reports its end to the delegate.
    stopAll();
    if (_delegate) {
        _delegate->onDraggableLayerWillOpen(this);
    }
    // The target is read after the delegate call, so it reflects changes the delegate makes there.
    const eng::P2 target = getOpenPosition();
    // The state names the goal from the start of the move, not the position reached.
    _state = kStateOpen;
    BackKeyHandler::sharedBackKeyHandler()->pushListener(this);
    if (animated) {
        // A drag during the move would work against it, so touches wait for the final call.
        setTouchEnabled(false);
        eng::Motion* move = openAction(target);
        auto* done = eng::make<eng::CallMotion>(std::function<void()>([this]() {
            if (_delegate) {
                _delegate->onDraggableLayerDidOpen(this);
            }
            setTouchEnabled(true);
        }));
        run(eng::make<eng::Chain>(std::vector<eng::Motion*>{move, done}));
    } else {
        setPosition(target);
        if (_delegate) {
            _delegate->onDraggableLayerDidOpen(this);
        }
    }
}

void DraggableLayer::close(bool animated) {
    stopAll();
    if (_delegate) {
        _delegate->onDraggableLayerWillClose(this);
    }
    const eng::P2 target = getClosePosition();
    // The state still has its old value during onDraggableLayerWillClose; from here on it is
    // closed, although the panel may yet have to travel.
    _state = kStateClosed;
    BackKeyHandler::sharedBackKeyHandler()->removeListener(this);
    if (animated) {
        setTouchEnabled(false);
        eng::Motion* move = closeAction(target);
        auto* done = eng::make<eng::CallMotion>(std::function<void()>([this]() {
            if (_delegate) {
                _delegate->onDraggableLayerDidClose(this);
            }
            setTouchEnabled(true);
        }));
        run(eng::make<eng::Chain>(std::vector<eng::Motion*>{move, done}));
    } else {
        setPosition(target);
        if (_delegate) {
            _delegate->onDraggableLayerDidClose(this);
        }
    }
}

void DraggableLayer::hide(bool hide, bool animated) {
    if (!hide) {
        // Ending the hidden state leads to the closed position, even if the panel was open before
        // it was hidden.
        if (isHidden()) {
            close(animated);
        } else {
            stopAll();
        }
        return;
    }
    stopAll();
    if (_delegate) {
        _delegate->onDraggableLayerWillHide(this);
    }
    const eng::P2 target = getHiddenPosition();
    _state = kStateHidden;
    // This abandons a drag in progress: touchEnded then returns early instead of opening or
    // closing the hidden panel.
    _dragging = false;
    setTouchEnabled(false);
    BackKeyHandler::sharedBackKeyHandler()->removeListener(this);
    if (animated) {
        eng::Motion* move = hideAction(target);
        auto* done = eng::make<eng::CallMotion>(std::function<void()>([this]() {
            if (_delegate) {
                _delegate->onDraggableLayerDidHide(this);
            }
            setTouchEnabled(true);
        }));
        run(eng::make<eng::Chain>(std::vector<eng::Motion*>{move, done}));
    } else {
        setPosition(target);
        if (_delegate) {
            _delegate->onDraggableLayerDidHide(this);
        }
    }
}

bool DraggableLayer::touchBegan(eng::Pointer* touch, eng::PointerEvent*) {
    // The drag area has to be in the same coordinates as the touch location, since nothing is
    // converted here.
    if (!touch || !getDragArea().contains(touch->location())) {
        return false;
    }
    _dragging = true;
    return true;
}

void DraggableLayer::touchMoved(eng::Pointer* touch, eng::PointerEvent*) {
    if (!_dragging || !touch) {
        return;
    }
    // Only the vertical step since the last event is applied, and it is not limited here;
    // touchEnded brings the panel back to one of its positions.
    setPositionY(positionY() + (touch->location().y - touch->previous().y));
}

void DraggableLayer::touchEnded(eng::Pointer* touch, eng::PointerEvent*) {
    if (!_dragging || !touch) {
        return;
    }
    _dragging = false;
    const eng::P2 start = touch->start();
    const eng::P2 end = touch->location();
    // A tap is judged by the distance between first and last point, not by the path, so a finger
    // that wanders and returns still toggles the panel.
    if (start.distance(end) < kTapDistance) {
        if (!isOpen()) {
            open(true);
        } else {
            close(true);
        }
        return;
    }
    // The sign makes m positive for a drag towards the other position. With a _direction of 1, a
    // closed panel dragged from y 100 to 180 gives m = 80, and an open one dragged from 180 to 100
    // gives -1 x -80 = 80.
    const float s = _state == kStateClosed ? static_cast<float>(_direction) : -static_cast<float>(_direction);
    const float m = s * (end.y - start.y);
    const bool opened = isOpen();
    // The drag must exceed the threshold: with a threshold of 80, an m of exactly 80 sends the
    // panel back.
    if (m > _dragThreshold) {
        opened ? close(true) : open(true);
    } else {
        // Not far enough: back where it was.
        opened ? open(true) : close(true);
    }
}

void DraggableLayer::setTouchEnabled(bool enabled) {
    _listener->setEnabled(enabled);
}

void DraggableLayer::registerTouch() {
    setTouchEnabled(true);
}

void DraggableLayer::unregisterTouch() {
    setTouchEnabled(false);
}

bool DraggableLayer::touchRegistered() const {
    return _listener->enabled();
}

void DraggableLayer::onEnter() {
    eng::Plane::onEnter();
    if (!_listener->attached()) {
        eng::Stage::instance()->input()->attach(_listener.get(), this);
    }
    setTouchEnabled(true);
}

void DraggableLayer::onExit() {
    setTouchEnabled(false);
    // A drag cut off by leaving the scene must not carry on after the panel enters again.
    _dragging = false;
    if (_listener->attached()) {
        // Detaching here pairs with the attach in onEnter; the destructor covers a listener that
        // is still attached.
        eng::Stage::instance()->input()->detach(_listener.get());
    }
    BackKeyHandler::sharedBackKeyHandler()->removeListener(this);
    eng::Plane::onExit();
}
