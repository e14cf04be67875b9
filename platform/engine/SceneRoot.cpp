/*
 * Builds a screen's root by running the base set-up, then sizing it with coverWindow().
 */
#include "engine/SceneRoot.h"

namespace eng {

SceneRoot* SceneRoot::create() {
    return make<SceneRoot>();
}

bool SceneRoot::init() {
    if (!GraphNode::init()) {
        return false;
    }
    coverWindow();
    return true;
}

}  // namespace eng
