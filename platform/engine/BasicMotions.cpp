/*
 * Implements the motions that animate one property of a node over time. init() stores the goal,
 * begin() reads what is needed from the node, and at(t) writes the value for progress t, so
 * begin() must run before at(). clone() rebuilds a motion from its init arguments, not from its
 * running state. compile() likewise records those arguments as one timed program step, after
 * asking MotionProgram::exactly() about the object.
 */
#include "engine/BasicMotions.h"

#include "engine/GraphNode.h"
#include "engine/MotionProgram.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Exact at t = 1 so that a value read back after the motion equals the one asked for.
float lerp(float a, float b, float t) {
    // The formula alone can miss b through float rounding: from 100000000 to 1 it gives 0 at t =
    // 1.
    return t == 1.f ? b : a + (b - a) * t;
}
// Rounds to the nearest value and clamps before narrowing. From 0 to 255, t = 0.5 gives 127.5 and
// so 128; a t of 1.1 gives 280.5, which the clamp holds at 255 instead of letting it wrap.
uint8_t lerp8(uint8_t a, uint8_t b, float t) {
    float v = lerp(static_cast<float>(a), static_cast<float>(b), t);
    return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}
using RecordKind = MotionProgram::Kind;

// Returns true so that a compile() can end in this call. Arguments a motion does not use stay 0.
bool addTimed(const Motion* m, MotionProgram& p, RecordKind kind, float a0 = 0.f, float a1 = 0.f,
              float a2 = 0.f) {
    MotionProgram::Step s = MotionProgram::timed(kind, m->duration());
    s.arg[0] = a0;
    s.arg[1] = a1;
    s.arg[2] = a2;
    p.add(s);
    return true;
}
}  // namespace

// --- MoveTo / MoveBy ---

bool MoveTo::init(float seconds, const P2& to) {
    to_ = to;
    return initTimed(seconds);
}
// The start is read here and not in init(), so a move later in a chain starts from where the
// earlier parts left the node.
void MoveTo::begin(GraphNode* target) {
    TimedMotion::begin(target);
    from_ = target->position();
}
// Writes an absolute position, so anything else that moves the node meanwhile is overwritten;
// MoveBy is the one that composes.
void MoveTo::at(float t) {
    target()->setPosition(P2(lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t)));
}
Motion* MoveTo::clone() const {
    return make<MoveTo>(duration_, to_);
}
bool MoveTo::compile(MotionProgram& program) const {
    return MotionProgram::exactly(this) && addTimed(this, program, RecordKind::MoveTo, to_.x, to_.y);
}

bool MoveBy::init(float seconds, const P2& delta) {
    delta_ = delta;
    return initTimed(seconds);
}
void MoveBy::begin(GraphNode* target) {
    TimedMotion::begin(target);
    // Nothing has been applied yet in this run. Without the reset, a repeated motion would
    // subtract the previous run's share in its first step.
    applied_ = P2();
}
// Adds only the difference from the share already applied. For a delta of 100, t = 0.25 adds 25
// and a following t = 0.5 adds another 25.
void MoveBy::at(float t) {
    const P2 share = delta_ * t;
    target()->setPosition(target()->position() + (share - applied_));
    applied_ = share;
}
Motion* MoveBy::clone() const {
    return make<MoveBy>(duration_, delta_);
}
bool MoveBy::compile(MotionProgram& program) const {
    return MotionProgram::exactly(this) && addTimed(this, program, RecordKind::MoveBy, delta_.x, delta_.y);
}
Motion* MoveBy::reversed() const {
    return make<MoveBy>(duration_, -delta_);
}

// --- ScaleTo / ScaleBy ---

bool ScaleTo::init(float seconds, float sx, float sy) {
    toX_ = sx;
    toY_ = sy;
    return initTimed(seconds);
}
void ScaleTo::begin(GraphNode* target) {
    TimedMotion::begin(target);
    fromX_ = target->scaleX();
    fromY_ = target->scaleY();
}
void ScaleTo::at(float t) {
    target()->setScaleX(lerp(fromX_, toX_, t));
    target()->setScaleY(lerp(fromY_, toY_, t));
}
Motion* ScaleTo::clone() const {
    return make<ScaleTo>(duration_, toX_, toY_);
}
bool ScaleTo::compile(MotionProgram& program) const {
    return MotionProgram::exactly(this) && addTimed(this, program, RecordKind::ScaleTo, toX_, toY_);
}

// Keeps the factors apart from the inherited targets, because begin() overwrites those targets
// with absolute scales.
bool ScaleBy::init(float seconds, float fx, float fy) {
    fx_ = fx;
    fy_ = fy;
    return ScaleTo::init(seconds, fx, fy);
}
void ScaleBy::begin(GraphNode* target) {
    // The base call must come first, as it reads the from values multiplied below. A node at scale
    // 2 with factor 1.5 goes to 3; beginning again from there goes to 4.5.
    ScaleTo::begin(target);
    toX_ = fromX_ * fx_;
    toY_ = fromY_ * fy_;
}
Motion* ScaleBy::clone() const {
    return make<ScaleBy>(duration_, fx_, fy_);
}
bool ScaleBy::compile(MotionProgram& program) const {
    return MotionProgram::exactly(this) && addTimed(this, program, RecordKind::ScaleBy, fx_, fy_);
}
Motion* ScaleBy::reversed() const {
    // A factor of 0 has no inverse, so there is no reverse; a factor of 4 reverses to 0.25.
    if (fx_ == 0.f || fy_ == 0.f) {
        return nullptr;
    }
    return make<ScaleBy>(duration_, 1.f / fx_, 1.f / fy_);
}

// --- TurnTo / TurnBy ---

bool TurnTo::init(float seconds, float degrees) {
    to_ = degrees;
    return initTimed(seconds);
}
void TurnTo::begin(GraphNode* target) {
    TimedMotion::begin(target);
    from_ = target->rotation();
    // fmod keeps the sign and leaves a difference strictly between -360 and 360, so one correction
    // brings it within -180 to 180. From 350 to 10 the difference is -340, which becomes 20.
    float d = std::fmod(to_ - from_, 360.f);
    if (d > 180.f) {
        d -= 360.f;
    } else if (d < -180.f) {
        d += 360.f;
    }
    diff_ = d;
}
void TurnTo::at(float t) {
    // Land exactly on the target when no wrap was needed.
    float end = (std::fmod(to_ - from_, 360.f) == diff_) ? to_ : from_ + diff_;
    // In the case of 350 to 10 the end is 370, so the halfway angle is 360 and the node finishes
    // at 370, not 10.
    target()->setRotation(lerp(from_, end, t));
}
Motion* TurnTo::clone() const {
    return make<TurnTo>(duration_, to_);
}
bool TurnTo::compile(MotionProgram& program) const {
    return MotionProgram::exactly(this) && addTimed(this, program, RecordKind::TurnTo, to_);
}

bool TurnBy::init(float seconds, float degrees) {
    delta_ = degrees;
    return initTimed(seconds);
}
void TurnBy::begin(GraphNode* target) {
    TimedMotion::begin(target);
    from_ = target->rotation();
}
// Computed from the starting angle, so unlike MoveBy it overwrites other rotation changes made
// during the motion.
void TurnBy::at(float t) {
    target()->setRotation(from_ + delta_ * t);
}
Motion* TurnBy::clone() const {
    return make<TurnBy>(duration_, delta_);
}
bool TurnBy::compile(MotionProgram& program) const {
    return MotionProgram::exactly(this) && addTimed(this, program, RecordKind::TurnBy, delta_);
}
Motion* TurnBy::reversed() const {
    return make<TurnBy>(duration_, -delta_);
}

// --- FadeTo ---

bool FadeTo::init(float seconds, uint8_t opacity, Kind kind) {
    // The kind does not affect the fade itself; reversed() uses it to choose the opposite.
    to_ = opacity;
    kind_ = kind;
    return initTimed(seconds);
}
void FadeTo::begin(GraphNode* target) {
    TimedMotion::begin(target);
    from_ = target->opacity();
}
void FadeTo::at(float t) {
    target()->setOpacity(lerp8(from_, to_, t));
}
Motion* FadeTo::clone() const {
    return make<FadeTo>(duration_, to_, kind_);
}
bool FadeTo::compile(MotionProgram& program) const {
    return MotionProgram::exactly(this) &&
           addTimed(this, program, RecordKind::FadeTo, static_cast<float>(to_));
}
// A fade in reverses to a fade to 0, and a fade out to a fade to 255, whatever opacity init() was
// given. A plain fade does not know which opacity to return to, so it yields null.
Motion* FadeTo::reversed() const {
    switch (kind_) {
        case Kind::In:
            return make<FadeTo>(duration_, static_cast<uint8_t>(0), Kind::Out);
        case Kind::Out:
            return make<FadeTo>(duration_, static_cast<uint8_t>(255), Kind::In);
        case Kind::To:
            break;
    }
    return nullptr;
}

// --- TintTo ---

bool TintTo::init(float seconds, const RGB8& color) {
    to_ = color;
    return initTimed(seconds);
}
void TintTo::begin(GraphNode* target) {
    TimedMotion::begin(target);
    from_ = target->color();
}
// Each colour channel is interpolated, rounded and clamped on its own.
void TintTo::at(float t) {
    target()->setColor(RGB8(lerp8(from_.r, to_.r, t), lerp8(from_.g, to_.g, t), lerp8(from_.b, to_.b, t)));
}
Motion* TintTo::clone() const {
    return make<TintTo>(duration_, to_);
}
bool TintTo::compile(MotionProgram& program) const {
    return MotionProgram::exactly(this) &&
           addTimed(this, program, RecordKind::TintTo, static_cast<float>(to_.r), static_cast<float>(to_.g),
                    static_cast<float>(to_.b));
}

// --- Wait / Blink ---

Motion* Wait::clone() const {
    return make<Wait>(duration_);
}
bool Wait::compile(MotionProgram& program) const {
    return MotionProgram::exactly(this) && addTimed(this, program, RecordKind::Wait);
}

bool Blink::init(float seconds, unsigned times) {
    // At least one blink, because at() divides by this count.
    times_ = std::max(1u, times);
    return initTimed(seconds);
}
void Blink::begin(GraphNode* target) {
    TimedMotion::begin(target);
    original_ = target->visible();
}
void Blink::at(float t) {
    if (t >= 1.f) {
        target()->setVisible(original_);
        return;
    }
    // Each blink takes an equal slice, hidden in its first half and shown in its second. With two
    // blinks a slice is 0.5: t = 0.3 is past 0.25 and shows the node, while t = 0.6 leaves 0.1 and
    // hides it.
    float slice = 1.f / static_cast<float>(times_);
    float m = std::fmod(t, slice);
    target()->setVisible(m > slice / 2.f);
}
// A blink cut short in a hidden half would otherwise leave the node invisible. The target can be
// null here, hence the test.
void Blink::end() {
    if (target()) {
        target()->setVisible(original_);
    }
}
Motion* Blink::clone() const {
    return make<Blink>(duration_, times_);
}
bool Blink::compile(MotionProgram& program) const {
    return MotionProgram::exactly(this) &&
           addTimed(this, program, RecordKind::Blink, static_cast<float>(times_));
}

}  // namespace eng
