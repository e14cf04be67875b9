#pragma once

#include "engine/Geometry.h"
#include "engine/Pointer.h"

#include <utility>
#include <vector>

// Turns the mouse into fingers: the pointer is finger 0 while a button is held; holding Ctrl adds finger 1
// mirrored around the window centre, so that dragging pinches and turns. Points are window pixels with
// the origin at the top left. Each call gives the touches that changed, as groups of one phase.
class MouseFingers {
public:
    using Phase = eng::PointerEvent::Phase;
    struct Change {
        Phase phase;
        std::vector<std::pair<int, eng::P2>> touches;
    };
    static constexpr int kMouseFinger = 0;
    static constexpr int kMirrorFinger = 1;

    MouseFingers(int windowWidth, int windowHeight) : width_(windowWidth), height_(windowHeight) {}

    std::vector<Change> press(const eng::P2& p, bool ctrl);
    std::vector<Change> motion(const eng::P2& p, bool ctrl);
    std::vector<Change> release(const eng::P2& p);
    // Ctrl pressed or released while the button is held.
    std::vector<Change> ctrlChanged(bool ctrl);

    bool pressed() const { return pressed_; }
    bool mirrored() const { return mirrored_; }
    eng::P2 mirror(const eng::P2& p) const { return eng::P2(width_ - p.x, height_ - p.y); }

private:
    int width_;
    int height_;
    bool pressed_ = false;
    bool mirrored_ = false;
    eng::P2 last_;
};
