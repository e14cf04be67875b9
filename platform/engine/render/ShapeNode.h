#pragma once

#include "engine/GraphNode.h"
#include "engine/RenderQueue.h"

#include <vector>

namespace eng {

// A draw node: filled rectangles and polygons (with an optional border), segments of a given width and
// thin lines, in node coordinates, kept until clear(). Colours are 0..1 floats; the node's opacity scales
// them.
class ShapeNode : public GraphNode {
public:
    static ShapeNode* create();

    void drawSolidRect(const P2& origin, const P2& corner, const RGBAf& color);
    // Outline of the rectangle, one unit wide.
    void drawRect(const P2& origin, const P2& corner, const RGBAf& color);
    // A convex polygon filled with `fill`, its border `borderWidth` wide centred on the edges (0 = none).
    void drawPolygon(const std::vector<P2>& points, const RGBAf& fill, float borderWidth,
                     const RGBAf& borderColor);
    // A segment `width` wide.
    void drawSegment(const P2& from, const P2& to, float width, const RGBAf& color);
    // A segment one unit wide.
    void drawLine(const P2& from, const P2& to, const RGBAf& color);
    void clear();
    bool empty() const { return indices_.empty(); }

    void draw(RenderQueue& queue, const Xform& world) override;

private:
    void addQuad(const P2& a, const P2& b, const P2& c, const P2& d, const RGBA8& color);

    std::vector<DrawVertex> vertices_;  // node space
    std::vector<int> indices_;
    std::vector<DrawVertex> scratch_;
};

}  // namespace eng
