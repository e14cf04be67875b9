#pragma once

namespace eng {
class Pointer;
class PointerEvent;
}  // namespace eng

// A child of the overlay that wants touches before the scene does. Asked highest order first.
class OverlayLayerTouchListener {
public:
    virtual ~OverlayLayerTouchListener() = default;
    virtual bool overlayTouchBegan(eng::Pointer* touch, eng::PointerEvent* event) = 0;
    virtual void overlayTouchMoved(eng::Pointer* /*touch*/, eng::PointerEvent* /*event*/) {}
    virtual void overlayTouchEnded(eng::Pointer* /*touch*/, eng::PointerEvent* /*event*/) {}
    virtual void overlayTouchCancelled(eng::Pointer* /*touch*/, eng::PointerEvent* /*event*/) {}
    virtual int overlayTouchOrder() { return 0; }
};
