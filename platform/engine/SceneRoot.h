#pragma once

#include "engine/GraphNode.h"

namespace eng {

// The root of one screen on the stage's stack: window-sized, positioned by its corner.
class SceneRoot : public GraphNode {
public:
    static SceneRoot* create();
    bool init() override;
};

}  // namespace eng
