#pragma once

#include <cstddef>

#include "engine/GraphNode.h"
#include "engine/PointerListener.h"
#include "engine/Ptr.h"

namespace eng {
class ImageNode;
class Pointer;
class PointerEvent;
class PointerListener;
}  // namespace eng

namespace comicscreatorv2 {

// A wheel of items that the finger spins: it follows the finger, coasts when let go, and snaps so
// that one item sits at 3 o'clock, which becomes the selected one. While it is dragged nothing is
// selected.
class WheelSelector : public eng::GraphNode {
public:
    using eng::GraphNode::init;
    // `picture` is the wheel's disc (its opaque pixels take the touches).
    bool init(const char* picture);
    virtual size_t itemsCount() const = 0;
    virtual void onItemSelect(size_t index) = 0;
    virtual void onItemDeselect() = 0;
    virtual void onUpdate() {}

    void rotateToItem(size_t index, bool notify);
    void snap();
    // Degrees the wheel turns (counter-clockwise positive) when a finger goes from p0 to p1.
    float calculateRotation(const eng::P2& p0, const eng::P2& p1) const;
    float velocity() const { return velocity_; }
    bool isDragging() const { return dragging_; }
    bool isCoasting() const { return coasting_; }

    void onEnter() override;
    void onExit() override;
    void tick(float dt) override;

protected:
    eng::ImageNode* wheel() const { return wheel_.get(); }

private:
    bool touchBegan(eng::Pointer* touch, eng::PointerEvent* event);
    void touchMoved(eng::Pointer* touch, eng::PointerEvent* event);
    void touchEnded(eng::Pointer* touch, eng::PointerEvent* event);
    void finishRotation();

    eng::Ptr<eng::ImageNode> wheel_;
    float velocity_ = 0.f;
    bool dragging_ = false;
    bool coasting_ = false;
    bool touching_ = false;
    eng::Ptr<eng::PointerListener> listener_;
};

}  // namespace comicscreatorv2
