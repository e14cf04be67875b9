/*
 * Keeps the state of one mouse drag and turns each event into touch changes, so that a finger's
 * Began comes before its Moved and Ended. Calls without a held button give nothing.
 */
#include "tarvelo/MouseFingers.h"

std::vector<MouseFingers::Change> MouseFingers::press(const eng::P2& p, bool ctrl) {
    std::vector<Change> out;
    // A second button pressed during a drag starts no new touch.
    if (pressed_) {
        return out;
    }
    pressed_ = true;
    mirrored_ = ctrl;
    last_ = p;
    Change c{Phase::Began, {{kMouseFinger, p}}};
    if (ctrl) {
        c.touches.push_back({kMirrorFinger, mirror(p)});
    }
    out.push_back(c);
    return out;
}

std::vector<MouseFingers::Change> MouseFingers::motion(const eng::P2& p, bool ctrl) {
    std::vector<Change> out;
    if (!pressed_) {
        return out;
    }
    last_ = p;
    // Goes first, so a mirror finger that has just appeared begins before it moves.
    out = ctrlChanged(ctrl);
    Change c{Phase::Moved, {{kMouseFinger, p}}};
    if (mirrored_) {
        c.touches.push_back({kMirrorFinger, mirror(p)});
    }
    out.push_back(c);
    return out;
}

std::vector<MouseFingers::Change> MouseFingers::release(const eng::P2& p) {
    std::vector<Change> out;
    if (!pressed_) {
        return out;
    }
    Change c{Phase::Ended, {{kMouseFinger, p}}};
    // Goes by the fingers already down, not by the Ctrl key, so a begun mirror finger is also
    // ended.
    if (mirrored_) {
        c.touches.push_back({kMirrorFinger, mirror(p)});
    }
    pressed_ = false;
    mirrored_ = false;
    out.push_back(c);
    return out;
}

std::vector<MouseFingers::Change> MouseFingers::ctrlChanged(bool ctrl) {
    std::vector<Change> out;
    if (!pressed_ || ctrl == mirrored_) {
        return out;
    }
    mirrored_ = ctrl;
    out.push_back(Change{ctrl ? Phase::Began : Phase::Ended, {{kMirrorFinger, mirror(last_)}}});
    return out;
}
