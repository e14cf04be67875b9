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

    void setSwallow(bool on) { swallow_ = on; }
    bool swallow() const { return swallow_; }

private:
    bool swallow_ = false;
};

}  // namespace eng
