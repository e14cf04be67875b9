#pragma once

#include "engine/Clock.h"
#include "engine/InputRouter.h"
#include "engine/PointerListener.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"

#include <gtest/gtest.h>

namespace controls_test {

using Phase = eng::PointerEvent::Phase;

// A running scene on a fresh stage, frames stepped by hand, touches injected through the router.
class StageFixture : public ::testing::Test {
protected:
    static constexpr float kDt = 0.1f;

    void SetUp() override {
        eng::Stage::instance()->reset();
        eng::Clock::reset(0.0);
        scene = eng::SceneRoot::create();
        eng::Stage::instance()->runFirst(scene);
        frame();
    }
    void TearDown() override { eng::Stage::instance()->reset(); }

    void frame(float dt = kDt) { eng::Stage::instance()->frame(dt); }
    void advance(float seconds) {
        for (float t = 0.f; t + 1e-4f < seconds; t += kDt) {
            frame();
        }
    }
    void touch(Phase phase, float x, float y, int id = 1) {
        eng::Stage::instance()->input()->inject(id, phase, eng::P2(x, y));
        frame(0.f);
    }
    void tap(float x, float y) {
        touch(Phase::Began, x, y);
        touch(Phase::Ended, x, y);
    }

    // A listener on the scene itself, asked after every node drawn above it; counts what reaches it.
    void listenBelow() {
        below = eng::PointerListener::create();
        below->setSwallow(true);
        below->began = [this](eng::Pointer*, eng::PointerEvent*) {
            ++belowBegan;
            return true;
        };
        eng::Stage::instance()->input()->attach(below, scene);
    }

    eng::SceneRoot* scene = nullptr;
    eng::PointerListener* below = nullptr;
    int belowBegan = 0;
};

}  // namespace controls_test
