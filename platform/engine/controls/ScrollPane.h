#pragma once

#include "engine/Plane.h"
#include "engine/PointerListener.h"
#include "engine/Ptr.h"

namespace eng {

class Pointer;
class PointerEvent;
class ScrollPaneListener;

// A window of `viewSize` onto a content node that the user drags along one or both axes. The offset is the
// content's position (bottom-left corner) in the pane: offsets between minOffset() and maxOffset() keep the
// content covering the view. The pane's own listener claims touches that begin inside its view rectangle
// without swallowing them, so ancestors can still take the same touch over. After a drag the content glides
// on and, when bouncing is on, springs back into range.
class ScrollPane : public Plane {
public:
    enum class Axis { Horizontal, Vertical, Both };

    static constexpr float kAnimatedSeconds = 0.15f;
    static constexpr float kSpringSeconds = 0.25f;

    static ScrollPane* create(const Sz& viewSize, GraphNode* content = nullptr);
    bool init(const Sz& viewSize, GraphNode* content);

    // Replaces the content (the old one is removed and cleaned up); the offset starts at (0,0).
    void setContent(GraphNode* content);
    GraphNode* content() const { return content_.get(); }

    void setAxis(Axis axis) { axis_ = axis; }
    Axis axis() const { return axis_; }
    void setViewSize(const Sz& size) { setContentSize(size); }
    Sz viewSize() const { return contentSize(); }

    // Programmatic offsets are taken as given, also outside the range.
    void setOffset(const P2& offset, bool animated = false);
    void setOffsetOver(const P2& offset, float seconds);
    P2 offset() const;
    P2 minOffset() const;
    P2 maxOffset() const;

    void setBounce(bool on) { bounce_ = on; }
    bool bounce() const { return bounce_; }
    // Turns the pane's own listener on or off; forwarded calls to the handlers work either way.
    void setPointerEnabled(bool on);
    bool pointerEnabled() const { return pointerEnabled_; }
    void stopGlide();
    bool gliding() const { return gliding_; }
    bool dragging() const { return tracking_; }

    // Whether the pointer lies inside the view's rectangle in world space and the pane is shown.
    bool inView(const Pointer* pointer) const;
    void setListener(ScrollPaneListener* listener) { listener_ = listener; }
    ScrollPaneListener* listener() const { return listener_; }

    // Content outside the view is not drawn when clipping is on (the default).
    void setClipping(bool on) { clipping_ = on; }
    bool clipping() const { return clipping_; }

    virtual bool pointerBegan(Pointer* pointer, PointerEvent* event);
    virtual void pointerMoved(Pointer* pointer, PointerEvent* event);
    virtual void pointerEnded(Pointer* pointer, PointerEvent* event);
    virtual void pointerCancelled(Pointer* pointer, PointerEvent* event);

    void onEnter() override;
    void onExit() override;
    void visit(RenderQueue& queue, const Xform& parentWorld) override;

protected:
    // Runs after every change of the offset; tells the listener.
    virtual void offsetChanged();
    P2 clampToRange(const P2& offset) const;

private:
    void applyOffset(const P2& offset);
    P2 alongAxis(const P2& v) const;
    void startStepping();
    void step(float dt);
    void endDrag();
    void springBack();

    Ptr<GraphNode> content_;
    Ptr<PointerListener> pointerListener_;
    ScrollPaneListener* listener_ = nullptr;
    Axis axis_ = Axis::Vertical;
    bool bounce_ = true;
    bool pointerEnabled_ = true;
    bool clipping_ = true;

    bool tracking_ = false;
    int trackedId_ = -1;
    P2 velocity_;
    bool gliding_ = false;

    bool animating_ = false;
    P2 animFrom_;
    P2 animTo_;
    float animSeconds_ = 0.f;
    float animElapsed_ = 0.f;
};

}  // namespace eng
