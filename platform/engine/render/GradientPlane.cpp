/*
 * Draws a rectangle of the node's content size as two triangles whose corner colours form a
 * vertical gradient. Both create() forms lead to init(), which stores the colours and the size;
 * draw() reads them afresh, so a changed colour shows at the next draw.
 */
#include "engine/render/GradientPlane.h"

#include "engine/RenderQueue.h"
#include "engine/Stage.h"

namespace eng {

GradientPlane* GradientPlane::create(const RGBA8& start, const RGBA8& end) {
    // The window size is read once, here; the plane does not follow later changes.
    return make<GradientPlane>(start, end, Stage::instance()->windowSize());
}

GradientPlane* GradientPlane::create(const RGBA8& start, const RGBA8& end, const Sz& size) {
    return make<GradientPlane>(start, end, size);
}

bool GradientPlane::init(const RGBA8& start, const RGBA8& end, const Sz& size) {
    if (!Plane::init()) {
        return false;
    }
    start_ = start;
    end_ = end;
    setContentSize(size);
    return true;
}

void GradientPlane::draw(RenderQueue& queue, const Xform& world) {
    const Sz& s = contentSize();
    if (s.w <= 0.f || s.h <= 0.f || displayedOpacity() == 0) {
        return;
    }
    const RGB8& tint = displayedColor();
    const int opacity = displayedOpacity();
    // Products are computed as int before the division, so 200 under a tint of 128 becomes 25600 /
    // 255 = 100, and a factor of 255 changes nothing.
    auto shade = [&](const RGBA8& c) {
        return RGBA8(static_cast<uint8_t>(c.r * tint.r / 255), static_cast<uint8_t>(c.g * tint.g / 255),
                     static_cast<uint8_t>(c.b * tint.b / 255), static_cast<uint8_t>(c.a * opacity / 255));
    };
    const RGBA8 top = shade(start_);
    const RGBA8 bottom = shade(end_);
    DrawVertex v[4];
    v[0].pos = world.apply(P2(0.f, 0.f));
    v[0].color = bottom;
    v[1].pos = world.apply(P2(s.w, 0.f));
    v[1].color = bottom;
    v[2].pos = world.apply(P2(s.w, s.h));
    v[2].color = top;
    v[3].pos = world.apply(P2(0.f, s.h));
    v[3].color = top;
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    queue.drawTriangles(nullptr, v, 4, kQuad, 6);
}

}  // namespace eng
