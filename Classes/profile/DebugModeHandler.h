#pragma once

#include <vector>

#include "engine/Geometry.h"

// The hidden unlock of the developer panel: eight taps, each in a given quadrant of the window, each
// within half a second of the previous one. Drawing thread only; the progress survives leaving the
// credits screen.
class DebugModeHandler {
public:
    static constexpr int kSteps = 8;
    static constexpr double kMaxGapMs = 500.0;

    static DebugModeHandler* getInstance();

    // True when this tap has just completed the sequence (which then starts over).
    bool handleTouchLocation(float x, float y);

    int progress() const { return progress_; }
    const std::vector<eng::Box>& sequence() const { return sequence_; }
    void reset();

private:
    DebugModeHandler();

    std::vector<eng::Box> sequence_;
    int progress_ = 0;
    // Engine seconds of the last accepted tap; 0 when none.
    double lastTap_ = 0.0;
};
