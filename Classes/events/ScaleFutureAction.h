#pragma once

#include "engine/Geometry.h"
#include "events/FutureAction.h"

// Pops its node in from scale 0 around the node's centre: up to its scale + 0.05 and back, in 0.2 to
// 0.5 seconds chosen at random, so that a grid of items does not pop in lockstep.
class ScaleFutureAction : public FutureAction {
public:
    static ScaleFutureAction* create();

    void prepareForAction() override;
    eng::Motion* getAction() override;
    void afterAction() override;

private:
    float _savedScaleX = 1.f;
    float _savedScaleY = 1.f;
    eng::P2 _savedPosition;
    eng::P2 _savedAnchor;
};
