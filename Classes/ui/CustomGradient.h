#pragma once

#include "engine/render/GradientPlane.h"

// The engine's two-colour gradient layer: the start colour at the top, the end colour at the bottom.
class CustomGradient : public eng::GradientPlane {
public:
    static CustomGradient* create(const eng::RGBA8& start, const eng::RGBA8& end);
};
