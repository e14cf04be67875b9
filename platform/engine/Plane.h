#pragma once

#include "engine/GraphNode.h"

namespace eng {

// A plain layer: window-sized, positioned by its corner unless told to honour its anchor.
class Plane : public GraphNode {
public:
    static Plane* create();
    bool init() override;
};

}  // namespace eng
