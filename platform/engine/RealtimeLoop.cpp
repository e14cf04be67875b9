/*
 * Drives the stage from the calling thread, which becomes the drawing thread, passing each frame
 * the time since the last one.
 */
#include "engine/RealtimeLoop.h"

#include "engine/Stage.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace eng {

unsigned long long RealtimeLoop::run(double maxSeconds) {
    using clock = std::chrono::steady_clock;
    Stage* stage = Stage::instance();
    stage->bindDrawingThread();
    // Clears an earlier stop(), so the loop can be run again; a stop() made before this point is
    // lost.
    stop_.store(false);
    const auto start = clock::now();
    auto last = start;
    unsigned long long count = 0;
    while (!stop_.load() && !stage->ended()) {
        auto now = clock::now();
        if (maxSeconds > 0.0 && std::chrono::duration<double>(now - start).count() >= maxSeconds) {
            break;
        }
        const auto interval = std::chrono::duration_cast<clock::duration>(
            std::chrono::duration<double>(stage->frameInterval()));
        if (!stage->animating()) {
            std::this_thread::sleep_for(interval);
            // Moves the reference point along while idle, so the first frame after resuming does
            // not count the pause.
            last = clock::now();
            continue;
        }
        // A stall (debugger, suspended process) must not turn into one huge step.
        double dt = std::min(std::chrono::duration<double>(now - last).count(), 0.25);
        last = now;
        stage->frame(static_cast<float>(dt));
        ++count;
        // Measured from the frame's start, so time spent in the frame shortens the wait.
        std::this_thread::sleep_until(now + interval);
    }
    return count;
}

}  // namespace eng
