#pragma once

#include "engine/Counted.h"
#include "engine/Geometry.h"

namespace eng {
class GraphNode;
}

// Reads one rendered pixel of a node: the node alone is drawn untransformed into a render target of its
// size and the pixel under the point is read back. Drawing thread only.
class NodePixelReader : public eng::Counted {
public:
    static NodePixelReader* create();
    bool init() { return true; }

    // `point` is in the node's space; outside (0, 0, width, height) the answer is (0, 0, 0, 0).
    eng::RGBA8 readPixel(eng::GraphNode* node, const eng::P2& point);

    const eng::RGBA8& lastColor() const { return _color; }

private:
    eng::RGBA8 _color{0, 0, 0, 0};
};
