/*
 * Fills a node's content box with one flat colour, drawn as two triangles.
 */
#include "engine/render/FillPlane.h"

#include "engine/RenderQueue.h"
#include "engine/Stage.h"

namespace eng {

FillPlane* FillPlane::create(const RGBA8& color) {
    // The window size is read once, at creation; the plane keeps that size until it is set again.
    return make<FillPlane>(color, Stage::instance()->windowSize());
}

FillPlane* FillPlane::create(const RGBA8& color, const Sz& size) {
    return make<FillPlane>(color, size);
}

bool FillPlane::init(const RGBA8& color, const Sz& size) {
    if (!Plane::init()) {
        return false;
    }
    setContentSize(size);
    // Colour and alpha are stored apart, and draw() joins them again from the displayed values.
    setColor(color.rgb());
    setOpacity(color.a);
    return true;
}

void FillPlane::draw(RenderQueue& queue, const Xform& world) {
    const Sz& s = contentSize();
    const RGB8& c = displayedColor();
    const RGBA8 col(c.r, c.g, c.b, displayedOpacity());
    if (col.a == 0 || s.w <= 0.f || s.h <= 0.f) {
        return;
    }
    DrawVertex v[4];
    const P2 corners[4] = {P2(0.f, 0.f), P2(s.w, 0.f), P2(s.w, s.h), P2(0.f, s.h)};
    for (int i = 0; i < 4; ++i) {
        // Corners are transformed one by one, so rotation and skew carry through. Both triangles
        // share the diagonal from corner 0 to corner 2.
        v[i].pos = world.apply(corners[i]);
        v[i].color = col;
    }
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    queue.drawTriangles(nullptr, v, 4, kQuad, 6);
}

}  // namespace eng
