#pragma once

namespace eng {

// The engine's clock: seconds of frame time, advanced by every Stage::frame(dt). Deterministic under the
// headless loop; follows wall time under the real-time loop because that loop feeds real frame times.
class Clock {
public:
    static double seconds();
    static void advance(double dt);
    static void reset(double to = 0.0);
};

}  // namespace eng
