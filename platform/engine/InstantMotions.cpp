/*
 * Motions that do their whole work in one act(): run a call, detach the node, show or hide it, or
 * set its position. The same effect can be handed to a MotionProgram instead, where compile()
 * appends a single instant step carrying the motion's settings as floats or a pointer to the call.
 * clone() builds a new motion from the stored settings.
 */
#include "engine/InstantMotions.h"

#include "engine/GraphNode.h"
#include "engine/MotionProgram.h"

namespace eng {

namespace {
using Kind = MotionProgram::Kind;

// Returns true so that compile() can chain it after exactly(); when that test fails, nothing is
// added to the program.
bool addInstant(MotionProgram& p, Kind kind, float a0 = 0.f, float a1 = 0.f,
                const CallMotion* call = nullptr) {
    MotionProgram::Step s = MotionProgram::instant(kind);
    s.arg[0] = a0;
    s.arg[1] = a1;
    s.call = call;
    p.add(s);
    return true;
}
}  // namespace

bool CallMotion::init(std::function<void()> fn) {
    fn_ = std::move(fn);
    return static_cast<bool>(fn_);
}

// Fails if either part is null. The object is kept as a plain pointer without a retain, so it must
// outlive the calls.
bool CallMotion::init(Counted* object, Handler handler) {
    object_ = object;
    handler_ = handler;
    return object_ && handler_;
}

void CallMotion::act() {
    invoke(target());
}

void CallMotion::invoke(GraphNode* sender) const {
    if (fn_) {
        // Copy first: the call may stop and free this motion.
        auto fn = fn_;
        fn();
    } else if (object_ && handler_) {
        (object_->*handler_)(sender);
    }
}

Motion* CallMotion::clone() const {
    if (fn_) {
        return make<CallMotion>(fn_);
    }
    return make<CallMotion>(object_, handler_);
}
bool CallMotion::compile(MotionProgram& program) const {
    // The step refers back to this motion instead of copying the callable, so the motion must stay
    // alive while the step can run.
    return MotionProgram::exactly(this) && addInstant(program, Kind::Call, 0.f, 0.f, this);
}

bool DetachMotion::init(bool cleanup) {
    cleanup_ = cleanup;
    return true;
}

void DetachMotion::act() {
    target()->removeFromParent(cleanup_);
}

Motion* DetachMotion::clone() const {
    return make<DetachMotion>(cleanup_);
}
bool DetachMotion::compile(MotionProgram& program) const {
    // The flag travels as a float in the first argument: 1 for cleanup, 0 for none.
    return MotionProgram::exactly(this) && addInstant(program, Kind::Detach, cleanup_ ? 1.f : 0.f);
}

void ShowMotion::act() {
    target()->setVisible(true);
}
Motion* ShowMotion::clone() const {
    return make<ShowMotion>();
}
bool ShowMotion::compile(MotionProgram& program) const {
    return MotionProgram::exactly(this) && addInstant(program, Kind::Show);
}
Motion* ShowMotion::reversed() const {
    return make<HideMotion>();
}

void HideMotion::act() {
    target()->setVisible(false);
}
Motion* HideMotion::clone() const {
    return make<HideMotion>();
}
bool HideMotion::compile(MotionProgram& program) const {
    return MotionProgram::exactly(this) && addInstant(program, Kind::Hide);
}
Motion* HideMotion::reversed() const {
    return make<ShowMotion>();
}

bool PlaceMotion::init(const P2& p) {
    p_ = p;
    return true;
}
void PlaceMotion::act() {
    target()->setPosition(p_);
}
Motion* PlaceMotion::clone() const {
    return make<PlaceMotion>(p_);
}
bool PlaceMotion::compile(MotionProgram& program) const {
    return MotionProgram::exactly(this) && addInstant(program, Kind::Place, p_.x, p_.y);
}

}  // namespace eng
