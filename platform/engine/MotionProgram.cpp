/*
 * Builds and runs a motion flattened into records: add() collects them until the program is
 * sealed, begin() binds the node, and the runner then calls step() each frame. The inline step()
 * handles a timed record still under way; other cases reach advance() through stepOn(), which
 * finishes records, passes unused time along and restarts repeats. Starting values are read only
 * when a record becomes current, so it sees what earlier ones left. hot_ summarises phase_,
 * halted_ and finished_ for the inline path, so a change to them must refresh it.
 */
#include "engine/MotionProgram.h"

#include "engine/GraphNode.h"
#include "engine/InstantMotions.h"

#include <algorithm>
#include <cmath>

namespace eng {

MotionProgram::Step MotionProgram::timed(Kind kind, float seconds) {
    Step s;
    s.kind = kind;
    s.duration = std::max(0.f, seconds);
    // At 0.5 s the rate is 2, so 0.25 s elapsed gives t = 0.5. A zero duration never uses the
    // rate: its first step applies t = 1.
    s.rate = s.duration > 0.f ? 1.0 / static_cast<double>(s.duration) : 0.0;
    return s;
}

MotionProgram::Step MotionProgram::instant(Kind kind) {
    Step s;
    s.kind = kind;
    return s;
}

MotionProgram::MotionProgram(MotionProgram&& o) noexcept {
    *this = std::move(o);
}

MotionProgram& MotionProgram::operator=(MotionProgram&& o) noexcept {
    std::copy(o.inline_, o.inline_ + kInline, inline_);
    more_ = std::move(o.more_);
    target_ = o.target_;
    size_ = o.size_;
    capacity_ = o.capacity_;
    phase_ = o.phase_;
    repeat_ = o.repeat_;
    repeatBefore_ = o.repeatBefore_;
    sealed_ = o.sealed_;
    chain_ = o.chain_;
    runsCode_ = o.runsCode_;
    cascades_ = o.cascades_;
    direct_ = o.direct_;
    halted_ = o.halted_;
    finished_ = o.finished_;
    hot_ = o.hot_;
    // With size_ at 0, data() falls back to inline_ instead of the allocation just given away.
    o.size_ = 0;
    o.hot_ = Hot::None;
    return *this;
}

void MotionProgram::add(const Step& step) {
    if (sealed_) {
        return;
    }
    if (step.kind == Kind::Call || step.kind == Kind::Detach) {
        runsCode_ = true;
    }
    if (step.kind == Kind::FadeTo || step.kind == Kind::TintTo) {
        cascades_ = true;
    }
    if (size_ < kInline) {
        inline_[size_++] = step;
        return;
    }
    // Past the inline ones every step lives in the allocation (grown by doubling, built once).
    const size_t cap = size_ == kInline ? 0 : capacity_;
    // The third step finds cap 0, allocates 8 and copies both inline steps across, so data() stays
    // one contiguous array; the ninth step grows it to 16.
    if (size_ + 1 > cap) {
        const size_t grown = std::max<size_t>(8, cap * 2);
        std::unique_ptr<Step[]> next(new Step[grown]);
        std::copy(data(), data() + size_, next.get());
        more_ = std::move(next);
        capacity_ = static_cast<uint32_t>(grown);
    }
    more_[size_++] = step;
}

void MotionProgram::beginRepeat() {
    if (!sealed_) {
        // The next step added gets this index. If none follows, repeat_ equals size_, which
        // advance() treats as a forever of nothing.
        repeat_ = static_cast<int32_t>(size_);
    }
}

void MotionProgram::begin(GraphNode* target) {
    target_ = target;
    direct_ = target && target->plainSetters();
    phase_ = 0;
    halted_ = false;
    finished_ = false;
    if (size_ > 0) {
        beginStep(data()[0]);
    }
    rehot();
}

void MotionProgram::rehot() {
    // step() indexes data()[phase_] unchecked whenever hot_ is set, so it must be None once phase_
    // has run past the end.
    hot_ = Hot::None;
    if (halted_ || finished_ || phase_ >= size_) {
        return;
    }
    const Step& s = data()[phase_];
    if (isTimed(s.kind)) {
        hot_ = s.kind == Kind::MoveBy && !s.eased ? Hot::LinearMoveBy : Hot::Timed;
    }
}

void MotionProgram::beginStep(Step& s) {
    GraphNode* n = target_;
    s.elapsed = 0.0;
    switch (s.kind) {
        case Kind::MoveTo:
            s.from[0] = n->position().x;
            s.from[1] = n->position().y;
            break;
        case Kind::MoveBy:
            // The share of the delta applied so far.
            s.from[0] = 0.f;
            s.from[1] = 0.f;
            break;
        case Kind::ScaleTo:
            s.from[0] = n->scaleX();
            s.from[1] = n->scaleY();
            s.from[2] = s.arg[0];
            s.from[3] = s.arg[1];
            break;
        case Kind::ScaleBy:
            s.from[0] = n->scaleX();
            s.from[1] = n->scaleY();
            // Stored as an absolute end so apply() can share the ScaleTo path: scale 2 by 1.5 ends
            // at 3.
            s.from[2] = s.from[0] * s.arg[0];
            s.from[3] = s.from[1] * s.arg[1];
            break;
        case Kind::TurnTo: {
            const float from = n->rotation();
            const float to = s.arg[0];
            // From 350 to 10, fmod gives -340, which becomes 20, so the node turns forward to 370
            // instead of back through 340 degrees.
            float d = std::fmod(to - from, 360.f);
            if (d > 180.f) {
                d -= 360.f;
            } else if (d < -180.f) {
                d += 360.f;
            }
            s.from[0] = from;
            // Land exactly on the target when no wrap was needed.
            s.from[1] = (std::fmod(to - from, 360.f) == d) ? to : from + d;
            break;
        }
        case Kind::TurnBy:
            s.from[0] = n->rotation();
            break;
        case Kind::FadeTo:
            s.from[0] = static_cast<float>(n->opacity());
            break;
        case Kind::TintTo:
            s.from[0] = static_cast<float>(n->color().r);
            s.from[1] = static_cast<float>(n->color().g);
            s.from[2] = static_cast<float>(n->color().b);
            break;
        case Kind::Blink:
            s.from[0] = n->visible() ? 1.f : 0.f;
            break;
        // Nothing may be written to `from` here: it shares storage with `call`, so a write would
        // destroy a Call record's pointer.
        case Kind::Wait:
        case Kind::Show:
        case Kind::Hide:
        case Kind::Place:
        case Kind::Call:
        case Kind::Detach:
            break;
    }
}

void MotionProgram::act(const Step& s) {
    GraphNode* n = target_;
    switch (s.kind) {
        case Kind::Show:
            n->setVisible(true);
            break;
        case Kind::Hide:
            n->setVisible(false);
            break;
        case Kind::Place:
            n->setPosition(P2(s.arg[0], s.arg[1]));
            break;
        case Kind::Call:
            s.call->invoke(n);
            break;
        case Kind::Detach:
            n->removeFromParent(s.arg[0] != 0.f);
            break;
        default:
            break;
    }
}

bool MotionProgram::stepOn(float dt, float& leftover) {
    const bool finished = advance(dt, leftover);
    rehot();
    return finished;
}

bool MotionProgram::advance(float dt, float& leftover) {
    if (halted_ || finished_) {
        return false;
    }
    const size_t n = size_;
    Step* steps = data();
    if (repeat_ >= 0 && phase_ >= static_cast<size_t>(repeat_)) {
        if (static_cast<size_t>(repeat_) >= n) {
            return false;  // only a forever of nothing is left
        }
        repeatBefore_ = dt;
    }
    while (phase_ < n) {
        Step& s = steps[phase_];
        float left = dt;
        if (isTimed(s.kind)) {
            s.elapsed += dt;
            if (s.elapsed + kTimeEps < s.duration) {
                apply(s, static_cast<float>(s.elapsed * s.rate));
                return false;
            }
            apply(s, 1.f);
            // Clamped because a record can finish up to kTimeEps early, which would otherwise hand
            // negative time to the next one. With 0.3 s of 0.5 elapsed, a dt of 0.5 leaves 0.3.
            left = static_cast<float>(std::max(0.0, s.elapsed - s.duration));
        } else {
            act(s);
        }
        // The setter or call just made may have halted this program, so phase_ must not move on to
        // begin another step.
        if (halted_) {
            return false;
        }
        dt = left;
        ++phase_;
        if (phase_ == n && repeat_ >= 0) {
            if (static_cast<size_t>(repeat_) >= n) {
                return false;  // what came before a forever of nothing is done; it goes on without steps
            }
            phase_ = static_cast<uint32_t>(repeat_);
            beginStep(steps[phase_]);
            // A round that takes no time would spin here for ever: restart it once per frame instead.
            if (dt >= repeatBefore_) {
                return false;
            }
            // A round must use up time to go on within the frame: a forever of 0.1 s given 0.25
            // goes 0.25, 0.15, 0.05 and then waits mid-step.
            repeatBefore_ = dt;
        } else if (phase_ < n) {
            beginStep(steps[phase_]);
            if (static_cast<int32_t>(phase_) == repeat_) {
                repeatBefore_ = dt;
            }
        }
    }
    finished_ = true;
    leftover = dt;
    return true;
}

void MotionProgram::halt() {
    if (halted_) {
        return;
    }
    // Set before the setter below, so a halt() made from inside it returns at once.
    halted_ = true;
    hot_ = Hot::None;
    // The stopped blink (or a finished one that was the whole motion) puts the visibility back.
    const bool current = phase_ < size_ && !finished_;
    // A finished program has phase_ equal to size_, so the lone blink is read at index 0.
    const bool lone = finished_ && !chain_ && size_ == 1;
    if ((current || lone) && target_) {
        const Step& s = data()[current ? phase_ : 0];
        if (s.kind == Kind::Blink) {
            target_->setVisible(s.from[0] != 0.f);
        }
    }
}

}  // namespace eng
