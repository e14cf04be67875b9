/*
 * Records shapes as one indexed triangle list in node space and replays that list on each draw.
 * Rectangles and segments become quads, outlines become segments, and polygons become a triangle
 * fan plus border segments. Later shapes follow earlier ones in the list, and drawing works on a
 * scratch copy, so the recorded shapes survive until they are cleared.
 */
#include "engine/render/ShapeNode.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

RGBA8 toBytes(const RGBAf& c) {
    auto byte = [](float v) {
        // Clamping comes before scaling, so out-of-range input cannot wrap in the byte: 0.5 gives
        // 127.5, rounded to 128, and 1.7 gives 255.
        return static_cast<uint8_t>(std::lround(std::min(1.f, std::max(0.f, v)) * 255.f));
    };
    return RGBA8(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

}  // namespace

ShapeNode* ShapeNode::create() {
    return make<ShapeNode>();
}

void ShapeNode::addQuad(const P2& a, const P2& b, const P2& c, const P2& d, const RGBA8& color) {
    // Indices count from the start of the whole list, so a quad added after 4 vertices gets 4, 5,
    // 6 and 4, 6, 7.
    const int base = static_cast<int>(vertices_.size());
    for (const P2& p : {a, b, c, d}) {
        DrawVertex v;
        v.pos = p;
        v.color = color;
        vertices_.push_back(v);
    }
    for (int i : {0, 1, 2, 0, 2, 3}) {
        indices_.push_back(base + i);
    }
}

void ShapeNode::drawSolidRect(const P2& origin, const P2& corner, const RGBAf& color) {
    addQuad(origin, P2(corner.x, origin.y), corner, P2(origin.x, corner.y), toBytes(color));
}

void ShapeNode::drawRect(const P2& origin, const P2& corner, const RGBAf& color) {
    const P2 pts[4] = {origin, P2(corner.x, origin.y), corner, P2(origin.x, corner.y)};
    for (int i = 0; i < 4; ++i) {
        drawLine(pts[i], pts[(i + 1) % 4], color);
    }
}

void ShapeNode::drawPolygon(const std::vector<P2>& points, const RGBAf& fill, float borderWidth,
                            const RGBAf& borderColor) {
    if (points.size() < 3) {
        return;
    }
    const RGBA8 f = toBytes(fill);
    if (f.a > 0) {
        const int base = static_cast<int>(vertices_.size());
        for (const P2& p : points) {
            DrawVertex v;
            v.pos = p;
            v.color = f;
            vertices_.push_back(v);
        }
        // A fan around the first point, which is why the polygon must be convex: five points give
        // 0-1-2, 0-2-3 and 0-3-4.
        for (size_t i = 1; i + 1 < points.size(); ++i) {
            indices_.push_back(base);
            indices_.push_back(base + static_cast<int>(i));
            indices_.push_back(base + static_cast<int>(i) + 1);
        }
    }
    if (borderWidth > 0.f) {
        for (size_t i = 0; i < points.size(); ++i) {
            drawSegment(points[i], points[(i + 1) % points.size()], borderWidth, borderColor);
        }
    }
}

void ShapeNode::drawSegment(const P2& from, const P2& to, float width, const RGBAf& color) {
    const P2 d = to - from;
    const float len = d.length();
    // Leaving here on zero length, as with a repeated point, also keeps the division by len below
    // valid.
    if (len <= 0.f || width <= 0.f) {
        return;
    }
    // The quad is lengthened by half the width at both ends so that the segments of an outline meet at
    // their corners.
    const P2 along = d * (0.5f * width / len);
    // A quarter turn of `along`, of the same length. From (0,0) to (10,0) with width 2, along is
    // (1,0) and across is (0,1), so the quad spans (-1,-1) to (11,1).
    const P2 across(-along.y, along.x);
    const P2 a = from - along;
    const P2 b = to + along;
    addQuad(a - across, b - across, b + across, a + across, toBytes(color));
}

void ShapeNode::drawLine(const P2& from, const P2& to, const RGBAf& color) {
    drawSegment(from, to, 1.f, color);
}

void ShapeNode::clear() {
    vertices_.clear();
    indices_.clear();
}

void ShapeNode::draw(RenderQueue& queue, const Xform& world) {
    if (indices_.empty() || displayedOpacity() == 0) {
        return;
    }
    const int opacity = displayedOpacity();
    scratch_.resize(vertices_.size());
    for (size_t i = 0; i < vertices_.size(); ++i) {
        // Transform and opacity go into the copy; applied to vertices_ they would pile up from
        // frame to frame. Alpha 200 at opacity 128 becomes 100.
        scratch_[i] = vertices_[i];
        scratch_[i].pos = world.apply(vertices_[i].pos);
        scratch_[i].color.a = static_cast<uint8_t>(vertices_[i].color.a * opacity / 255);
    }
    queue.drawTriangles(nullptr, scratch_.data(), scratch_.size(), indices_.data(), indices_.size());
}

}  // namespace eng
