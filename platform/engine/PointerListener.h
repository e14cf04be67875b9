#pragma once

#include "engine/Pointer.h"
#include "engine/RoutedListener.h"

#include <functional>

namespace eng {

// Single-touch listener. began answers whether it claims the touch; only claimed touches reach moved,
// ended and cancelled. A claimed touch of a swallowing listener reaches no later listener.
class PointerListener : public RoutedListener {
public:
    static PointerListener* create();
    bool init() { return true; }

    std::function<bool(Pointer*, PointerEvent*)> began;
    std::function<void(Pointer*, PointerEvent*)> moved;
    std::function<void(Pointer*, PointerEvent*)> ended;
    std::function<void(Pointer*, PointerEvent*)> cancelled;

    // Sends the four phases to member functions of `owner`, which must outlive the listener's registration.
    template <class T, class Began, class Moved, class Ended, class Cancelled>
    void bind(T* owner, Began onBegan, Moved onMoved, Ended onEnded, Cancelled onCancelled) {
        began = [owner, onBegan](Pointer* p, PointerEvent* e) { return (owner->*onBegan)(p, e); };
        moved = [owner, onMoved](Pointer* p, PointerEvent* e) { (owner->*onMoved)(p, e); };
        ended = [owner, onEnded](Pointer* p, PointerEvent* e) { (owner->*onEnded)(p, e); };
        cancelled = [owner, onCancelled](Pointer* p, PointerEvent* e) { (owner->*onCancelled)(p, e); };
    }

    void setSwallow(bool on) { swallow_ = on; }
    bool swallow() const { return swallow_; }

private:
    bool swallow_ = false;
};

}  // namespace eng
