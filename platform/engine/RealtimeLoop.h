#pragma once

#include <atomic>

namespace eng {

// Runs frames against the wall clock at the stage's frame interval until the app ends or stop() is called.
// While the animation is stopped (app in the background) it idles without stepping frames.
class RealtimeLoop {
public:
    // Returns the number of frames run. maxSeconds <= 0 means no limit.
    unsigned long long run(double maxSeconds = 0.0);
    // From any thread.
    void stop() { stop_.store(true); }

private:
    std::atomic<bool> stop_{false};
};

}  // namespace eng
