/*
 * Scrolls a content node by moving its position, which is the offset itself. Offsets change
 * through applyOffset, which calls offsetChanged to tell the listener. A drag sets the offset
 * directly and remembers its last step as the velocity; endDrag then starts a glide or a spring
 * back. Glides and timed animations share one scheduled callback, step, which cancels itself when
 * neither is running. A new touch stops both.
 */
#include "engine/controls/ScrollPane.h"

#include "engine/InputRouter.h"
#include "engine/Pointer.h"
#include "engine/PointerListener.h"
#include "engine/RenderQueue.h"
#include "engine/Stage.h"
#include "engine/controls/ScrollPaneListener.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
const char* const kStepKey = "ScrollPane::step";
// Glide: the last drag step carries on, slowing by this factor each frame, until it is this slow.
constexpr float kFriction = 0.92f;
constexpr float kStopSpeed = 0.5f;
// Beyond the range the glide brakes harder, so the spring takes over quickly.
constexpr float kOverscrollFriction = 0.5f;

float clampf(float v, float lo, float hi) {
    return std::max(lo, std::min(hi, v));
}
}  // namespace

ScrollPane* ScrollPane::create(const Sz& viewSize, GraphNode* content) {
    return make<ScrollPane>(viewSize, content);
}

bool ScrollPane::init(const Sz& viewSize, GraphNode* content) {
    if (!Plane::init()) {
        return false;
    }
    setContentSize(viewSize);
    setContent(content ? content : GraphNode::create());
    pointerListener_ = PointerListener::create();
    pointerListener_->setSwallow(false);
    pointerListener_->bind(this, &ScrollPane::pointerBegan, &ScrollPane::pointerMoved,
                           &ScrollPane::pointerEnded, &ScrollPane::pointerCancelled);
    return true;
}

void ScrollPane::setContent(GraphNode* content) {
    if (!content || content == content_.get()) {
        return;
    }
    stopGlide();
    animating_ = false;
    if (content_ && content_->parent() == this) {
        removeChild(content_.get(), true);
    }
    content_ = content;
    if (content->parent()) {
        content->removeFromParent(false);
    }
    // With the anchor ignored the position is the content's bottom-left corner, which the range
    // calculations rely on.
    content->setAnchorIgnored(true);
    content->setPosition(P2(0.f, 0.f));
    addChild(content, 0);
    // Called directly rather than through applyOffset, so the listener hears of new content even
    // if the offset was already (0,0).
    offsetChanged();
}

void ScrollPane::onEnter() {
    Plane::onEnter();
    if (pointerListener_ && !pointerListener_->attached()) {
        pointerListener_->setEnabled(pointerEnabled_);
        Stage::instance()->input()->attach(pointerListener_.get(), this);
    }
}

void ScrollPane::onExit() {
    if (pointerListener_ && pointerListener_->attached()) {
        Stage::instance()->input()->detach(pointerListener_.get());
    }
    // A drag cut short by leaving the stage gets no glide; clearing the flag lets pointerBegan
    // accept a touch after the pane returns.
    tracking_ = false;
    Plane::onExit();
}

void ScrollPane::visit(RenderQueue& queue, const Xform& parentWorld) {
    if (!visible() || !clipping_) {
        Plane::visit(queue, parentWorld);
        return;
    }
    Xform world = parentWorld * localXform();
    Sz view = viewSize();
    // The clip must surround the whole visit and be popped afterwards, or it would also cut nodes
    // drawn later.
    queue.pushClip(world.apply(Box(0.f, 0.f, view.w, view.h)));
    Plane::visit(queue, parentWorld);
    queue.popClip();
}

void ScrollPane::setPointerEnabled(bool on) {
    pointerEnabled_ = on;
    if (pointerListener_) {
        pointerListener_->setEnabled(on);
    }
}

P2 ScrollPane::offset() const {
    return content_ ? content_->position() : P2();
}

// Uses the scaled content size. A view 100 wide over content 300 wide gives -200 here and 0 from
// maxOffset; content 60 wide gives 0 here and 40 there.
P2 ScrollPane::minOffset() const {
    Sz view = viewSize();
    Sz c = content_ ? content_->contentSize() : Sz();
    float cw = c.w * (content_ ? content_->scaleX() : 1.f);
    float ch = c.h * (content_ ? content_->scaleY() : 1.f);
    return P2(std::min(view.w - cw, 0.f), std::min(view.h - ch, 0.f));
}

P2 ScrollPane::maxOffset() const {
    Sz view = viewSize();
    Sz c = content_ ? content_->contentSize() : Sz();
    float cw = c.w * (content_ ? content_->scaleX() : 1.f);
    float ch = c.h * (content_ ? content_->scaleY() : 1.f);
    // Content smaller than the view may sit anywhere inside it.
    return P2(std::max(view.w - cw, 0.f), std::max(view.h - ch, 0.f));
}

P2 ScrollPane::clampToRange(const P2& o) const {
    P2 lo = minOffset(), hi = maxOffset();
    return P2(clampf(o.x, lo.x, hi.x), clampf(o.y, lo.y, hi.y));
}

P2 ScrollPane::alongAxis(const P2& v) const {
    switch (axis_) {
        case Axis::Horizontal:
            return P2(v.x, 0.f);
        case Axis::Vertical:
            return P2(0.f, v.y);
        case Axis::Both:
            break;
    }
    return v;
}

void ScrollPane::setOffset(const P2& o, bool animated) {
    setOffsetOver(o, animated ? kAnimatedSeconds : 0.f);
}

// Replaces a running animation, starting from wherever the content is now. If one was running and
// seconds is 0, the step callback stays scheduled until its next run finds nothing to do and
// cancels itself.
void ScrollPane::setOffsetOver(const P2& o, float seconds) {
    stopGlide();
    if (seconds <= 0.f) {
        animating_ = false;
        applyOffset(o);
        return;
    }
    animating_ = true;
    animFrom_ = offset();
    animTo_ = o;
    animSeconds_ = seconds;
    animElapsed_ = 0.f;
    startStepping();
}

void ScrollPane::applyOffset(const P2& o) {
    // An unchanged offset returns early, so the listener hears of real moves only.
    if (!content_ || content_->position() == o) {
        return;
    }
    content_->setPosition(o);
    offsetChanged();
}

void ScrollPane::offsetChanged() {
    if (listener_) {
        listener_->didScroll(this);
    }
}

void ScrollPane::stopGlide() {
    gliding_ = false;
    velocity_ = P2();
    // The callback is shared, so it must stay scheduled while a timed animation still needs it.
    if (!animating_) {
        cancel(kStepKey);
    }
}

void ScrollPane::startStepping() {
    if (!scheduled(kStepKey)) {
        every([this](float dt) { step(dt); }, kStepKey, 0.f);
    }
}

// Glide velocity is in units per call and ignores dt, while animations use dt. A velocity of 10
// along one axis, inside the range, falls by a factor of 0.92 per call and drops below 0.5 after
// 36 calls.
void ScrollPane::step(float dt) {
    if (gliding_) {
        P2 next = offset() + velocity_;
        P2 inside = clampToRange(next);
        if (!bounce_) {
            // Each axis stops on its own, so content that reaches a side edge can still glide
            // vertically.
            if (inside.x != next.x) {
                velocity_.x = 0.f;
            }
            if (inside.y != next.y) {
                velocity_.y = 0.f;
            }
            next = inside;
        }
        float friction = (bounce_ && inside != next) ? kOverscrollFriction : kFriction;
        velocity_ = velocity_ * friction;
        applyOffset(next);
        if (velocity_.length() < kStopSpeed) {
            gliding_ = false;
            velocity_ = P2();
            // This may start a timed animation; animating_ is then true and the check at the end
            // of step keeps the callback.
            springBack();
        }
    } else if (animating_) {
        animElapsed_ += dt;
        float t = std::min(1.f, animElapsed_ / animSeconds_);
        // Eases out: halfway through the time (t = 0.5) the content has covered 0.75 of the way.
        float eased = 1.f - (1.f - t) * (1.f - t);
        // The last step uses animTo_ itself, so rounding cannot leave the content slightly off.
        applyOffset(t >= 1.f ? animTo_ : animFrom_ + (animTo_ - animFrom_) * eased);
        if (t >= 1.f) {
            animating_ = false;
        }
    }
    if (!gliding_ && !animating_) {
        cancel(kStepKey);
    }
}

void ScrollPane::springBack() {
    P2 inside = clampToRange(offset());
    if (inside != offset()) {
        setOffsetOver(inside, kSpringSeconds);
    }
}

bool ScrollPane::inView(const Pointer* pointer) const {
    if (!pointer) {
        return false;
    }
    // A hidden ancestor hides the pane too, so the whole parent chain is checked.
    for (const GraphNode* n = this; n; n = n->parent()) {
        if (!n->visible()) {
            return false;
        }
    }
    Sz view = viewSize();
    return worldXform().apply(Box(0.f, 0.f, view.w, view.h)).contains(pointer->location());
}

bool ScrollPane::pointerBegan(Pointer* pointer, PointerEvent*) {
    // One touch drags at a time; a second finger is refused until the first ends or is cancelled.
    if (tracking_ || !inView(pointer)) {
        return false;
    }
    stopGlide();
    animating_ = false;
    // stopGlide leaves the callback alone when an animation was running, so it is cancelled here
    // explicitly.
    cancel(kStepKey);
    tracking_ = true;
    trackedId_ = pointer->id();
    velocity_ = P2();
    return true;
}

void ScrollPane::pointerMoved(Pointer* pointer, PointerEvent*) {
    if (!pointer || !tracking_ || pointer->id() != trackedId_) {
        return;
    }
    // Both points are converted before subtracting, which gives the movement in the units the
    // offset uses.
    P2 delta = alongAxis(fromWorld(pointer->location()) - fromWorld(pointer->previous()));
    P2 next = offset() + delta;
    if (!bounce_) {
        next = clampToRange(next);
    }
    // Taken after clamping, so without bounce a drag pushed against the edge leaves no velocity
    // for a glide.
    velocity_ = next - offset();
    applyOffset(next);
}

void ScrollPane::pointerEnded(Pointer* pointer, PointerEvent*) {
    if (!pointer || !tracking_ || pointer->id() != trackedId_) {
        return;
    }
    endDrag();
}

void ScrollPane::pointerCancelled(Pointer* pointer, PointerEvent*) {
    if (!pointer || !tracking_ || pointer->id() != trackedId_) {
        return;
    }
    // A cancelled touch finishes like an ended one, so content dragged out of range still returns.
    endDrag();
}

// A slow release springs back at once; a fast one glides first, and step calls springBack when the
// glide dies down.
void ScrollPane::endDrag() {
    tracking_ = false;
    trackedId_ = -1;
    if (velocity_.length() >= kStopSpeed) {
        gliding_ = true;
        startStepping();
    } else {
        velocity_ = P2();
        springBack();
    }
}

}  // namespace eng
