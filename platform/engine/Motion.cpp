#include "engine/Motion.h"

#include <algorithm>

namespace eng {

namespace {
// Durations are reached by summing float frame times; treat "a hair short" as arrived so a 2 s motion ends
// on the frame that reaches 2 s.
constexpr double kTimeEps = 1e-5;
}  // namespace

Motion::~Motion() = default;

void Motion::begin(GraphNode* target) {
    target_ = target;
    halted_ = false;
    clearDone();
}

void Motion::end() {}

bool Motion::compile(MotionProgram&) const {
    return false;
}

void Motion::halt() {
    if (halted_) {
        return;
    }
    halted_ = true;
    end();
}

bool TimedMotion::initTimed(float seconds) {
    duration_ = std::max(0.f, seconds);
    return true;
}

void TimedMotion::begin(GraphNode* target) {
    Motion::begin(target);
    elapsed_ = 0.0;
}

void TimedMotion::step(float dt) {
    if (done() || halted()) {
        return;
    }
    elapsed_ += dt;
    if (elapsed_ + kTimeEps >= duration_) {
        at(1.f);
        finish(static_cast<float>(std::max(0.0, elapsed_ - duration_)));
        return;
    }
    at(static_cast<float>(elapsed_ / duration_));
}

void InstantMotion::step(float dt) {
    if (done() || halted()) {
        return;
    }
    // Mark done first: act() may stop or restart this very motion.
    finish(dt);
    act();
}

}  // namespace eng
