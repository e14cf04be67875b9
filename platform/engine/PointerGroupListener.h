#pragma once

#include "engine/Counted.h"
#include "engine/Pointer.h"

#include <functional>
#include <vector>

namespace eng {

class GraphNode;

// Multi-touch listener: gets the touches that no single-touch listener swallowed, after those listeners.
class PointerGroupListener : public Counted {
public:
    static PointerGroupListener* create();
    bool init() { return true; }

    using Callback = std::function<void(const std::vector<Pointer*>&, PointerEvent*)>;
    Callback began;
    Callback moved;
    Callback ended;
    Callback cancelled;

    void setEnabled(bool on) { enabled_ = on; }
    bool enabled() const { return enabled_; }
    bool attached() const { return attached_; }
    GraphNode* owner() const { return owner_; }
    unsigned long long attachOrder() const { return order_; }
    bool fixed() const { return fixed_; }
    int priority() const { return priority_; }

private:
    friend class InputRouter;
    bool enabled_ = true;
    bool attached_ = false;
    bool fixed_ = false;
    int priority_ = 0;
    GraphNode* owner_ = nullptr;
    unsigned long long order_ = 0;
};

}  // namespace eng
