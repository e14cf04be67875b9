/*
 * Builds a layer node by running the base node's set-up and then sizing it with coverWindow().
 */
#include "engine/Plane.h"

namespace eng {

Plane* Plane::create() {
    return make<Plane>();
}

bool Plane::init() {
    if (!GraphNode::init()) {
        return false;
    }
    coverWindow();
    return true;
}

}  // namespace eng
