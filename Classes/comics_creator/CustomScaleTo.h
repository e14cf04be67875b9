#pragma once

#include "engine/Motion.h"

namespace comicscreatorv2 {

// A scale motion that writes the node's scale directly, past an asset's clamp, so that a vanishing
// copy can shrink to nothing.
class CustomScaleTo : public eng::TimedMotion {
public:
    static CustomScaleTo* create(float seconds, float sx, float sy);
    bool init(float seconds, float sx, float sy);
    void begin(eng::GraphNode* target) override;
    void at(float t) override;
    eng::Motion* clone() const override;

private:
    float fromX_ = 1.f, fromY_ = 1.f, toX_ = 1.f, toY_ = 1.f;
};

}  // namespace comicscreatorv2
