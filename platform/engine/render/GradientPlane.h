#pragma once

#include "engine/Plane.h"

namespace eng {

// A two-colour gradient layer: the start colour at the top edge, the end colour at the bottom, each with its
// own alpha, both scaled by the node's opacity.
class GradientPlane : public Plane {
public:
    static GradientPlane* create(const RGBA8& start, const RGBA8& end);
    static GradientPlane* create(const RGBA8& start, const RGBA8& end, const Sz& size);
    bool init(const RGBA8& start, const RGBA8& end, const Sz& size);

    void setStartColor(const RGBA8& c) { start_ = c; }
    void setEndColor(const RGBA8& c) { end_ = c; }
    const RGBA8& startColor() const { return start_; }
    const RGBA8& endColor() const { return end_; }

    void draw(RenderQueue& queue, const Xform& world) override;

private:
    RGBA8 start_;
    RGBA8 end_;
};

}  // namespace eng
