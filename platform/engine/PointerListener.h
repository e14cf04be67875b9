#pragma once

#include "engine/Counted.h"
#include "engine/Pointer.h"

#include <functional>

namespace eng {

class GraphNode;

// Single-touch listener. began answers whether it claims the touch; only claimed touches reach moved,
// ended and cancelled. A claimed touch of a swallowing listener reaches no later listener.
class PointerListener : public Counted {
public:
    static PointerListener* create();
    bool init() { return true; }

    std::function<bool(Pointer*, PointerEvent*)> began;
    std::function<void(Pointer*, PointerEvent*)> moved;
    std::function<void(Pointer*, PointerEvent*)> ended;
    std::function<void(Pointer*, PointerEvent*)> cancelled;

    void setSwallow(bool on) { swallow_ = on; }
    bool swallow() const { return swallow_; }
    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }

    // Registration state, kept by the router.
    bool attached() const { return attached_; }
    GraphNode* owner() const { return owner_; }
    unsigned long long attachOrder() const { return order_; }
    bool fixed() const { return fixed_; }
    int priority() const { return priority_; }

private:
    friend class InputRouter;
    bool swallow_ = false;
    bool enabled_ = true;
    bool attached_ = false;
    bool fixed_ = false;
    int priority_ = 0;
    GraphNode* owner_ = nullptr;
    unsigned long long order_ = 0;
};

}  // namespace eng
