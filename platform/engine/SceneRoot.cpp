#include "engine/SceneRoot.h"

#include "engine/Stage.h"

namespace eng {

SceneRoot* SceneRoot::create() {
    return make<SceneRoot>();
}

bool SceneRoot::init() {
    if (!GraphNode::init()) {
        return false;
    }
    setAnchor(P2(0.5f, 0.5f));
    setAnchorIgnored(true);
    setContentSize(Stage::instance()->windowSize());
    return true;
}

}  // namespace eng
