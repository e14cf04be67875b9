/*
 * Follows taps through a fixed list of window quadrants, moving one step on for each tap that is
 * in the right place and in time. The quadrants are computed once, from the window size when the
 * instance is first asked for.
 */
#include "profile/DebugModeHandler.h"

#include "engine/Clock.h"
#include "engine/Stage.h"

namespace {

enum Quadrant { kBottomLeft, kBottomRight, kTopLeft, kTopRight };

// Around the screen and then across it.
const Quadrant kOrder[DebugModeHandler::kSteps] = {kTopLeft,    kTopRight,    kBottomRight, kBottomLeft,
                                                   kBottomLeft, kBottomRight, kTopRight,    kTopLeft};

// Edges are inclusive, so a tap exactly on a middle line belongs to the quadrants on both sides.
bool inside(const eng::Box& box, float x, float y) {
    return x >= box.minX() && x <= box.maxX() && y >= box.minY() && y <= box.maxY();
}

}  // namespace

DebugModeHandler* DebugModeHandler::getInstance() {
    static DebugModeHandler* instance = new DebugModeHandler();
    return instance;
}

DebugModeHandler::DebugModeHandler() {
    const eng::Sz window = eng::Stage::instance()->windowSize();
    const float w = window.w * 0.5f;
    const float h = window.h * 0.5f;
    // Listed in the order of the Quadrant enum, which indexes it.
    const eng::Box quadrants[] = {eng::Box(0.f, 0.f, w, h), eng::Box(w, 0.f, w, h), eng::Box(0.f, h, w, h),
                                  eng::Box(w, h, w, h)};
    for (Quadrant q : kOrder) {
        sequence_.push_back(quadrants[q]);
    }
}

void DebugModeHandler::reset() {
    progress_ = 0;
    lastTap_ = 0.0;
}

bool DebugModeHandler::handleTouchLocation(float x, float y) {
    const double now = eng::Clock::seconds();
    // The first tap has no predecessor and counts as 0 ms.
    const double elapsedMs = lastTap_ > 0.0 ? (now - lastTap_) * 1000.0 : 0.0;
    if (inside(sequence_[static_cast<size_t>(progress_)], x, y) && elapsedMs < kMaxGapMs) {
        ++progress_;
        if (progress_ == kSteps) {
            reset();
            return true;
        }
        // A clock at 0 reads as "no tap": keep the record strictly positive.
        lastTap_ = now > 0.0 ? now : 1e-9;
        return false;
    }
    // Two top-left taps 800 ms apart leave the progress at 1, timed from the second.
    if (progress_ == 1 && inside(sequence_[0], x, y)) {
        // Counts as a new first tap.
        lastTap_ = now > 0.0 ? now : 1e-9;
        return false;
    }
    reset();
    return false;
}
