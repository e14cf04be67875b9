#pragma once

#include "engine/Counted.h"

namespace eng {

class GraphNode;

// What single- and multi-touch listeners share: the enabled flag and the registration the router keeps
// (bound to a node's drawing order, or at a fixed priority; the order of attaching breaks ties).
class RoutedListener : public Counted {
public:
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
