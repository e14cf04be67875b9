#pragma once

#include "engine/Plane.h"
#include "engine/Ptr.h"
#include "ui/BackKeyListener.h"

namespace eng {
class Motion;
class Pointer;
class PointerEvent;
class PointerListener;
}  // namespace eng
class DraggableLayerDelegate;

// A panel the user slides vertically between an open and a closed position (and that the program can
// hide). A drag longer than the threshold in the opening direction opens it, a shorter one springs back;
// a tap toggles it. It takes the back key while open.
class DraggableLayer : public eng::Plane, public BackKeyListener {
public:
    // +1: opens by dragging up (a panel at the bottom); -1: opens by dragging down (a panel at the top).
    enum Direction { kDirectionUp = 1, kDirectionDown = -1 };
    enum State { kStateOpen = 0, kStateClosed = 1, kStateHidden = 2 };
    static constexpr float kDragThreshold = 20.f;
    static constexpr float kTapDistance = 10.f;
    static constexpr float kMoveSeconds = 1.f;

    explicit DraggableLayer(Direction direction);
    ~DraggableLayer() override;

    bool onBackKeyPressed() override;
    // The area, in world coordinates, where a touch starts a drag.
    virtual eng::Box getDragArea() = 0;
    virtual eng::P2 getOpenPosition() = 0;
    virtual eng::P2 getClosePosition() = 0;
    virtual eng::P2 getHiddenPosition() = 0;
    virtual eng::Motion* openAction(const eng::P2& target);
    virtual eng::Motion* closeAction(const eng::P2& target);
    virtual eng::Motion* hideAction(const eng::P2& target);
    virtual void close(bool animated);
    virtual void open(bool animated);
    // hide(true, ...) hides the panel; hide(false, ...) brings a hidden panel back closed.
    virtual void hide(bool hide, bool animated);

    bool isOpen() const { return _state == kStateOpen; }
    bool isHidden() const { return _state == kStateHidden; }
    State state() const { return _state; }
    Direction direction() const { return _direction; }
    bool isDragging() const { return _dragging; }
    // Not owned.
    void setDelegate(DraggableLayerDelegate* delegate) { _delegate = delegate; }
    void registerTouch();
    void unregisterTouch();
    bool touchRegistered() const;

    // The touch handlers, public so that a panel on the overlay can forward the overlay's touches.
    bool touchBegan(eng::Pointer* touch, eng::PointerEvent* event);
    void touchMoved(eng::Pointer* touch, eng::PointerEvent* event);
    void touchEnded(eng::Pointer* touch, eng::PointerEvent* event);

    void onEnter() override;
    void onExit() override;

private:
    void setTouchEnabled(bool enabled);

    const Direction _direction;
    float _dragThreshold = kDragThreshold;
    bool _dragging = false;
    State _state = kStateOpen;
    DraggableLayerDelegate* _delegate = nullptr;
    eng::Ptr<eng::PointerListener> _listener;
};
