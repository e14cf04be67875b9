#pragma once

#include "engine/Easing.h"
#include "engine/GraphNode.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeinfo>

namespace eng {

class CallMotion;

// A built-in motion flattened into plain records, stepped in one loop without virtual calls other than the
// node's setters. The motion objects stay how motions are built and named (tags, identity, done()); the
// runner asks them to append their steps here and then steps the records instead of the objects.
//
// A chain becomes its parts in order; a forever marks where the repeated part begins (anything after it
// never runs, so it is not recorded); an eased timed motion becomes one record with its curve. Each step
// behaves exactly like the object it came from: same begin-time reads, same time left over flowing into the
// next part, a forever restarting a part that takes no time once a frame (progress in between is the
// elapsed time times 1 / duration, which can differ from the objects' quotient in the float's last bit).
//
// A program of up to kInline steps keeps them inside itself, so the runner's array of records holds them
// in line; longer ones keep the rest in one allocation.
class MotionProgram {
public:
    static constexpr size_t kInline = 2;

    MotionProgram() = default;
    MotionProgram(MotionProgram&& o) noexcept;
    MotionProgram& operator=(MotionProgram&& o) noexcept;
    MotionProgram(const MotionProgram&) = delete;
    MotionProgram& operator=(const MotionProgram&) = delete;

    enum class Kind : uint8_t {
        // timed
        MoveTo,
        MoveBy,
        ScaleTo,
        ScaleBy,
        TurnTo,
        TurnBy,
        FadeTo,
        TintTo,
        Wait,
        Blink,
        // instant
        Show,
        Hide,
        Place,
        Call,
        Detach,
    };

    // One record: parameters fixed when built (`arg`), values read at begin and progress (`from`).
    struct Step {
        double elapsed = 0.0;
        // 1 / duration (0 for none): a multiply in the hot path where a division would wait.
        double rate = 0.0;
        float duration = 0.f;
        float param = -1.f;
        float arg[3] = {0.f, 0.f, 0.f};
        Kind kind = Kind::Wait;
        uint8_t curve = 0;  // a Curve
        bool eased = false;
        bool mirrored = false;
        union {
            float from[4] = {0.f, 0.f, 0.f, 0.f};
            const CallMotion* call;
        };
    };

    // Whether `m` is a T itself: a subclass may change what the motion does, so only the built-in classes
    // step as records.
    template <class T>
    static bool exactly(const T* m) {
        return typeid(*m) == typeid(T);
    }
    static Step timed(Kind kind, float seconds);
    static Step instant(Kind kind);
    static bool isTimed(Kind kind) { return kind < Kind::Show; }

    // --- building (from the motions' compile()) ---------------------------------------------------
    // Appends a step; ignored once sealed (after a forever, nothing else runs).
    void add(const Step& step);
    // A forever starts here: reaching the end goes back to this step.
    void beginRepeat();
    void seal() { sealed_ = true; }
    // Set by a chain: dropping a finished chain ends nothing more, while dropping a finished lone blink
    // restores the visibility once more, as the objects do.
    void markChain() { chain_ = true; }
    bool sealed() const { return sealed_; }
    size_t size() const { return size_; }
    Step& at(size_t i) { return data()[i]; }
    // True when a step runs program code (a call, a detach) that may release the node.
    bool runsCode() const { return runsCode_; }

    // --- running (from the runner) ----------------------------------------------------------------
    // Begins the first step on `target` (not retained; the runner keeps it alive while stepping).
    void begin(GraphNode* target);
    // Advances by dt. Returns true on the step that finishes, with the unused time in `leftover`. A step
    // that runs program code (a call, a detach, a setter) may halt this program: it then stops at once.
    // The common case, a timed step that goes on, is stepped here; the rest in stepOn().
    bool step(float dt, float& leftover) {
        if (hot_ != Hot::None) {
            Step& s = data()[phase_];
            const double elapsed = s.elapsed + dt;
            if (elapsed + kTimeEps < s.duration) {
                s.elapsed = elapsed;
                const float t = static_cast<float>(elapsed * s.rate);
                // The most common record (relative moves, as in walks and idle sways) skips the dispatch.
                if (hot_ == Hot::LinearMoveBy) {
                    moveBy(s, t);
                } else {
                    apply(s, t);
                }
                return false;
            }
        }
        return stepOn(dt, leftover);
    }
    // Stops where it is, undoing what the stopped step would undo (a blink restores the visibility it
    // started with). Later steps do nothing.
    void halt();
    bool halted() const { return halted_; }
    // True once begun when stepping runs no program code at all: no call or detach, and only the node's own
    // setters of values it keeps to itself (opacity and colour cascade into the children's overrides).
    bool plain() const { return direct_ && !runsCode_ && !cascades_; }

private:
    // Durations are reached by summing float frame times; "a hair short" counts as arrived, as for
    // TimedMotion.
    static constexpr double kTimeEps = 1e-5;

    // Exact at t = 1 so that a value read back after the motion equals the one asked for.
    static float lerp(float a, float b, float t) { return t == 1.f ? b : a + (b - a) * t; }
    static uint8_t lerp8(float a, float b, float t) {
        return static_cast<uint8_t>(std::clamp(std::lround(lerp(a, b, t)), 0L, 255L));
    }

    // What step() may do without looking further: the current step is a timed record that is running.
    enum class Hot : uint8_t { None, LinearMoveBy, Timed };

    bool stepOn(float dt, float& leftover);
    bool advance(float dt, float& leftover);
    // Brings hot_ in line with the state after it changed (begin, a step that moved on, halt).
    void rehot();
    void beginStep(Step& s);
    void apply(Step& s, float t);
    // Adds this step's share of the delta to wherever the node is now.
    void moveBy(Step& s, float t) {
        const P2 share = P2(s.arg[0], s.arg[1]) * t;
        const P2 applied(s.from[0], s.from[1]);
        setPosition(target_->position() + (share - applied));
        s.from[0] = share.x;
        s.from[1] = share.y;
    }
    void act(const Step& s);

    // The node's setters, called directly when its class keeps the engine's own.
    void setPosition(const P2& p) { direct_ ? target_->GraphNode::setPosition(p) : target_->setPosition(p); }
    void setScaleX(float v) { direct_ ? target_->GraphNode::setScaleX(v) : target_->setScaleX(v); }
    void setScaleY(float v) { direct_ ? target_->GraphNode::setScaleY(v) : target_->setScaleY(v); }
    void setRotation(float v) { direct_ ? target_->GraphNode::setRotation(v) : target_->setRotation(v); }
    void setVisible(bool v) { direct_ ? target_->GraphNode::setVisible(v) : target_->setVisible(v); }
    void setOpacity(uint8_t v) { direct_ ? target_->GraphNode::setOpacity(v) : target_->setOpacity(v); }
    void setColor(const RGB8& c) { direct_ ? target_->GraphNode::setColor(c) : target_->setColor(c); }
    Step* data() { return size_ <= kInline ? inline_ : more_.get(); }

    // What each step reads first comes first, next to the inline steps.
    GraphNode* target_ = nullptr;
    uint32_t size_ = 0;
    uint32_t phase_ = 0;
    Hot hot_ = Hot::None;
    bool halted_ = false;
    bool finished_ = false;
    bool sealed_ = false;
    bool chain_ = false;
    bool runsCode_ = false;
    bool cascades_ = false;
    bool direct_ = false;
    // Index of the first repeated step, or -1 when the motion ends.
    int32_t repeat_ = -1;
    // Time available at the start of the repeat's current round in this frame.
    float repeatBefore_ = 0.f;
    uint32_t capacity_ = 0;
    Step inline_[kInline];
    std::unique_ptr<Step[]> more_;
};

inline void MotionProgram::apply(Step& s, float t) {
    if (s.eased) {
        const float e = s.mirrored ? 1.f - easeInline(static_cast<Curve>(s.curve), 1.f - t, s.param)
                                   : easeInline(static_cast<Curve>(s.curve), t, s.param);
        t = t >= 1.f ? 1.f : e;
    }
    switch (s.kind) {
        case Kind::MoveTo:
            setPosition(P2(lerp(s.from[0], s.arg[0], t), lerp(s.from[1], s.arg[1], t)));
            break;
        case Kind::MoveBy:
            moveBy(s, t);
            break;
        case Kind::ScaleTo:
        case Kind::ScaleBy:
            setScaleX(lerp(s.from[0], s.from[2], t));
            setScaleY(lerp(s.from[1], s.from[3], t));
            break;
        case Kind::TurnTo:
            setRotation(lerp(s.from[0], s.from[1], t));
            break;
        case Kind::TurnBy:
            setRotation(s.from[0] + s.arg[0] * t);
            break;
        case Kind::FadeTo:
            setOpacity(lerp8(s.from[0], s.arg[0], t));
            break;
        case Kind::TintTo:
            setColor(RGB8(lerp8(s.from[0], s.arg[0], t), lerp8(s.from[1], s.arg[1], t),
                          lerp8(s.from[2], s.arg[2], t)));
            break;
        case Kind::Blink: {
            const bool original = s.from[0] != 0.f;
            if (t >= 1.f) {
                setVisible(original);
                break;
            }
            const float slice = 1.f / s.arg[0];
            const float m = std::fmod(t, slice);
            setVisible(m > slice / 2.f);
            break;
        }
        case Kind::Wait:
        case Kind::Show:
        case Kind::Hide:
        case Kind::Place:
        case Kind::Call:
        case Kind::Detach:
            break;
    }
}

}  // namespace eng
