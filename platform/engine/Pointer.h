#pragma once

#include "engine/Counted.h"
#include "engine/Geometry.h"

namespace eng {

// One finger on the screen: the same object from began to ended/cancelled. Locations are window
// coordinates in design units, origin bottom-left.
class Pointer : public Counted {
public:
    static Pointer* create(int id, const P2& location);
    bool init(int id, const P2& location);

    int id() const { return id_; }
    const P2& location() const { return location_; }
    const P2& previous() const { return previous_; }
    const P2& start() const { return start_; }
    P2 delta() const { return location_ - previous_; }
    void moveTo(const P2& location);

private:
    int id_ = 0;
    P2 location_;
    P2 previous_;
    P2 start_;
};

// Passed to input callbacks alongside the pointers; carries whether the dispatch was stopped.
class PointerEvent {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };
    explicit PointerEvent(Phase p) : phase_(p) {}
    Phase phase() const { return phase_; }
    void stopPropagation() { stopped_ = true; }
    bool stopped() const { return stopped_; }

private:
    Phase phase_;
    bool stopped_ = false;
};

}  // namespace eng
