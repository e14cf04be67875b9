#include "engine/Plane.h"

#include "engine/Stage.h"

namespace eng {

Plane* Plane::create() {
    return make<Plane>();
}

bool Plane::init() {
    if (!GraphNode::init()) {
        return false;
    }
    setAnchor(P2(0.5f, 0.5f));
    setAnchorIgnored(true);
    setContentSize(Stage::instance()->windowSize());
    return true;
}

}  // namespace eng
