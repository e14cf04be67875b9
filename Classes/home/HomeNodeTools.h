#pragma once

#include "engine/Geometry.h"

namespace eng {
class GraphNode;
class ImageNode;
class Motion;
class Pointer;
}  // namespace eng

// Node helpers the home world needs: anchor moves that keep a node in place, touch hit tests (by rectangle
// or by the sprite's own pixels) and the gentle floating motion of the world's decorations.
class HomeNodeTools {
public:
    // Changes the anchor without moving the node on screen (unscaled content size).
    static void moveAnchorPoint(eng::GraphNode* node, const eng::P2& anchor);

    // Whether a window point lies in the node's content box; with `pixelCheck`, an image node also needs a
    // non-transparent pixel there (other nodes pass on the rectangle alone).
    static bool worldPointInNode(const eng::P2& point, const eng::GraphNode* node, bool pixelCheck);
    static bool touchInNode(const eng::Pointer* touch, const eng::GraphNode* node, bool pixelCheck);

    // Alpha of the image node's displayed pixel at a point of its content box (y up); 0 outside the image.
    static int alphaAt(const eng::ImageNode* node, const eng::P2& nodePoint);

    // Forever: move by `a` over 0.5 + r1 seconds, then by `b` over 0.5 + r2 seconds, both sine-eased;
    // r1 and r2 are drawn anew for each action made.
    static eng::Motion* floatAroundAction(const eng::P2& a, const eng::P2& b);
};
