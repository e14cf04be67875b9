/*
 * Steps the stage by a fixed dt for a frame count, a duration or until a predicate holds, and
 * stops early once the stage no longer animates or has ended.
 */
#include "engine/HeadlessLoop.h"

#include "engine/Stage.h"

#include <cmath>

namespace eng {

HeadlessLoop::HeadlessLoop(float dt) : dt_(dt > 0.f ? dt : 1.f / 60.f) {}

int HeadlessLoop::frames(int n) {
    Stage* stage = Stage::instance();
    int done = 0;
    for (int i = 0; i < n; ++i) {
        if (!stage->animating() || stage->ended()) {
            break;
        }
        stage->frame(dt_);
        ++done;
    }
    return done;
}

int HeadlessLoop::seconds(double s) {
    // Rounding matters: 0.5 s over a float 1/60 comes out just under 30, which truncation would
    // turn into 29 frames.
    return frames(static_cast<int>(std::lround(s / dt_)));
}

bool HeadlessLoop::until(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) {
            return true;
        }
        if (frames(1) == 0) {
            break;
        }
    }
    // The last frame stepped may have made it true.
    return pred();
}

}  // namespace eng
