/*
 * Exercises the entrance effects on a node. prepareForAction() saves the node's look and puts it
 * in its starting state, runAction() animates it back, and the frames in between are stepped by
 * hand. The calls must come in that order, after setNode().
 */
#include <gtest/gtest.h>

#include "engine/GraphNode.h"
#include "engine/Ptr.h"
#include "engine/Rand.h"
#include "engine/SceneRoot.h"
#include "engine/testing/Loop.h"
#include "events/FadeFutureAction.h"
#include "events/ScaleFutureAction.h"

namespace {

eng::GraphNode* nodeIn(eng::SceneRoot* scene) {
    eng::GraphNode* n = eng::GraphNode::create();
    n->setContentSize(eng::Sz(100.f, 40.f));
    // A corner anchor and a scale other than 1 make any mix-up between anchor, size and scale
    // visible in the numbers.
    n->setAnchor(eng::P2(0.f, 0.f));
    n->setPosition(200.f, 300.f);
    n->setScale(2.f);
    scene->addChild(n);
    return n;
}

TEST(ScaleFutureAction, PopsFromZeroAroundTheCentreAndRestoresTheNode) {
    eng::test::Loop loop;
    eng::SceneRoot* scene = loop.start();
    // Fixes the random sequence so that the run is repeatable.
    eng::Rand::seed(7);
    eng::GraphNode* n = nodeIn(scene);
    eng::Ptr<ScaleFutureAction> a(ScaleFutureAction::create());
    a->setNode(n);
    a->prepareForAction();
    EXPECT_FLOAT_EQ(0.f, n->scaleX());
    EXPECT_EQ(eng::P2(0.5f, 0.5f), n->anchor());
    // The anchor moves to the centre and the position follows by half the unscaled size: 200 + 50
    // = 250 and 300 + 20 = 320.
    EXPECT_EQ(eng::P2(250.f, 320.f), n->position());

    a->runAction();
    float peak = 0.f;
    for (int i = 0; i < 40; ++i) {
        loop.frames(1);
        // The overshoot is brief, so the largest scale is sampled after every frame.
        peak = std::max(peak, n->scaleX());
    }
    // Up past its scale, never more than 0.05 over, and back within 0.5 s at most.
    EXPECT_GT(peak, 2.f);
    EXPECT_LE(peak, 2.05f + 1e-4f);
    EXPECT_FLOAT_EQ(2.f, n->scaleX());
    EXPECT_FLOAT_EQ(2.f, n->scaleY());
    EXPECT_EQ(eng::P2(0.f, 0.f), n->anchor());
    EXPECT_EQ(eng::P2(200.f, 300.f), n->position());
    EXPECT_EQ(0u, n->runningMotions());
}

TEST(FadeFutureAction, FadesInToTheSavedOpacityOverFourTenths) {
    // With frames of 0.1 s, two frames are halfway through the 0.4 s fade and five are past its
    // end.
    eng::test::Loop loop(0.1f);
    eng::SceneRoot* scene = loop.start();
    eng::GraphNode* n = nodeIn(scene);
    n->setOpacity(200);
    eng::Ptr<FadeFutureAction> a(FadeFutureAction::create());
    a->setNode(n);
    a->prepareForAction();
    EXPECT_EQ(0, n->opacity());
    a->runAction();
    loop.frames(2);
    EXPECT_GT(n->opacity(), 0);
    EXPECT_LT(n->opacity(), 200);
    loop.frames(3);
    EXPECT_EQ(200, n->opacity());
}

TEST(FutureAction, ActionWithoutNodeDoesNothing) {
    eng::test::Loop loop;
    loop.start();
    // No node is set, so both calls must be harmless.
    eng::Ptr<FadeFutureAction> a(FadeFutureAction::create());
    a->prepareForAction();
    a->runAction();
    loop.frames(1);
    EXPECT_EQ(nullptr, a->node());
}

}  // namespace
