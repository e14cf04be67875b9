#pragma once

#include "engine/Geometry.h"

#include <cstddef>

namespace eng {

class Surface;

// One corner of a drawn triangle: position in world space (design units, y up), colour with straight
// alpha, and texture coordinates normalised to the surface (0,0 = top-left texel).
struct DrawVertex {
    P2 pos;
    RGBA8 color;
    float u = 0.f;
    float v = 0.f;
};

// Collects what a visit wants drawn. The base queue only counts visited nodes; a drawing back end
// overrides the operations below, whose defaults draw nothing so a plain visit stays cheap.
class RenderQueue {
public:
    virtual ~RenderQueue() = default;
    size_t visited() const { return visited_; }
    void noteVisited() { ++visited_; }
    void reset() { visited_ = 0; }

    // Indexed triangles; `surface` null draws plain colour.
    virtual void drawTriangles(Surface* surface, const DrawVertex* vertices, size_t vertexCount,
                               const int* indices, size_t indexCount) {
        (void)surface;
        (void)vertices;
        (void)vertexCount;
        (void)indices;
        (void)indexCount;
    }

    // Scissor clipping in world space. Clips nest: each push intersects with the clip around it, and every
    // push must be paired with a pop.
    virtual void pushClip(const Box& worldRect) { (void)worldRect; }
    virtual void popClip() {}

    // Alpha masking: what is drawn between beginMask() and beginMaskContent() is the stencil; what is drawn
    // between beginMaskContent() and endMask() shows only where the stencil's alpha (0..1) exceeds the
    // threshold (or, inverted, where it does not). beginMask() returns false when the queue cannot mask;
    // the caller then draws its content unmasked and calls neither of the other two.
    virtual bool beginMask() { return false; }
    virtual void beginMaskContent() {}
    virtual void endMask(float alphaThreshold, bool inverted) {
        (void)alphaThreshold;
        (void)inverted;
    }

private:
    size_t visited_ = 0;
};

}  // namespace eng
