#pragma once

#include "engine/Pointer.h"
#include "engine/RoutedListener.h"

#include <functional>
#include <vector>

namespace eng {

// Multi-touch listener: gets the touches that no single-touch listener swallowed, after those listeners.
class PointerGroupListener : public RoutedListener {
public:
    static PointerGroupListener* create();
    bool init() { return true; }

    using Callback = std::function<void(const std::vector<Pointer*>&, PointerEvent*)>;
    Callback began;
    Callback moved;
    Callback ended;
    Callback cancelled;
};

}  // namespace eng
