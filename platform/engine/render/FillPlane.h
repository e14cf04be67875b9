#pragma once

#include "engine/Plane.h"

namespace eng {

// A colour layer: its content box filled with its colour at its opacity (window-sized unless given a size).
class FillPlane : public Plane {
public:
    static FillPlane* create(const RGBA8& color);
    static FillPlane* create(const RGBA8& color, const Sz& size);
    bool init(const RGBA8& color, const Sz& size);

    void draw(RenderQueue& queue, const Xform& world) override;
};

}  // namespace eng
