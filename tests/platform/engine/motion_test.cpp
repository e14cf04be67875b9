/*
 * Runs motions on nodes in a simulated loop, frame by frame, and checks their values, their exact
 * timing and their order. The first part compares easing curves with known values; the next ones
 * cover timing, setters, reversal, pausing and changes made from inside a motion's own call. The
 * last part plays a long random sequence against a simple model of the runner and compares the two
 * after each frame. A frame lasts 1/60 of a second, so durations turn into frame counts: half a
 * second is 30 frames.
 */
#include "engine/GraphNode.h"
#include "engine/Ptr.h"
#include "engine/Tween.h"
#include "engine/testing/Loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace eng;

// --- easing table -----------------------------------------------------------------------------------

struct EaseCase {
    Curve curve;
    // A value of -1 selects the curve's default: ElasticOut at 0.5 gives 1.015625 both for -1 and
    // for 0.3.
    float param;
    float t;
    float expected;
};

class EasingTable : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EasingTable, CurveValue) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(ease(c.curve, c.t, c.param), c.expected, 1e-4f);
}

// OutPow uses the reciprocal power: 0.25 with parameter 2 gives the square root, 0.5. InOutPow
// joins two halves: with 2, 0.25 gives 0.5 squared over 2, or 0.125, and 0.75 gives the mirror
// image, 0.875. The Back and Elastic curves may leave the range from 0 to 1 on the way.
INSTANTIATE_TEST_SUITE_P(
    Curves, EasingTable,
    ::testing::Values(
        EaseCase{Curve::Linear, -1, 0.3f, 0.3f}, EaseCase{Curve::InPow, 2, 0.5f, 0.25f},
        EaseCase{Curve::OutPow, 2, 0.25f, 0.5f}, EaseCase{Curve::OutPow, 1, 0.3f, 0.3f},
        EaseCase{Curve::InOutPow, 2, 0.25f, 0.125f}, EaseCase{Curve::InOutPow, 2, 0.75f, 0.875f},
        EaseCase{Curve::InOutPow, 3, 0.25f, 0.0625f}, EaseCase{Curve::InOutPow, 3, 0.5f, 0.5f},
        EaseCase{Curve::SineInOut, -1, 0.25f, 0.146447f}, EaseCase{Curve::SineInOut, -1, 0.5f, 0.5f},
        EaseCase{Curve::BackIn, -1, 0.5f, -0.0876975f}, EaseCase{Curve::BackOut, -1, 0.5f, 1.0876975f},
        EaseCase{Curve::BackInOut, -1, 0.25f, -0.0996825f}, EaseCase{Curve::BackInOut, -1, 0.5f, 0.5f},
        EaseCase{Curve::ElasticOut, 0.3f, 0.5f, 1.015625f}, EaseCase{Curve::ElasticOut, -1, 0.5f, 1.015625f},
        EaseCase{Curve::ElasticOut, 1.2f, 0.1f, 0.5669873f}, EaseCase{Curve::BounceOut, -1, 0.5f, 0.765625f},
        EaseCase{Curve::BounceOut, -1, 0.9f, 0.988125f}));

TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Curve c : {Curve::Linear, Curve::InOutPow, Curve::OutPow, Curve::InPow, Curve::SineInOut,
                    Curve::BackIn, Curve::BackOut, Curve::BackInOut, Curve::ElasticOut, Curve::BounceOut}) {
        // Compared exactly, without a tolerance: a curve that only came close to 0 or 1 would
        // leave a motion slightly off its end value.
        EXPECT_EQ(ease(c, 0.f), 0.f);
        EXPECT_EQ(ease(c, 1.f), 1.f);
    }
}

// --- motion timing ----------------------------------------------------------------------------------

namespace {

// Records every setter call, so tests can see motions go through the virtual setters.
struct Recorder : GraphNode {
    static Recorder* create() { return make<Recorder>(); }
    void setOpacity(uint8_t o) override {
        ++opacityCalls;
        GraphNode::setOpacity(o);
    }
    // Clamped like a program node that limits its scale.
    void setScaleX(float s) override { GraphNode::setScaleX(std::clamp(s, 0.3f, 2.3f)); }
    void setScaleY(float s) override { GraphNode::setScaleY(std::clamp(s, 0.3f, 2.3f)); }
    // Goes around the clamping setters above, for the motion below that needs values beyond their
    // limits.
    void rawScale(float s) { setScaleRaw(s, s); }
    int opacityCalls = 0;
};

// A program motion that bypasses the clamp by writing the scale directly.
struct RawScale : TimedMotion {
    bool init(float d, float to) {
        to_ = to;
        return initTimed(d);
    }
    void begin(GraphNode* t) override {
        TimedMotion::begin(t);
        // The start value is read when the motion begins, not when it is made, so changes to the
        // node in between are taken into account.
        from_ = t->scaleX();
    }
    // The cast is unchecked, so this motion may only run on a Recorder. From 1 to 3, a t of 0.5
    // writes 2.
    void at(float t) override { static_cast<Recorder*>(target())->rawScale(from_ + (to_ - from_) * t); }
    // The copy needs only the duration and the end value; its start value is read again when it
    // begins.
    Motion* clone() const override { return make<RawScale>(duration_, to_); }
    float from_ = 1.f, to_ = 1.f;
};

struct MotionFixture : ::testing::Test {
    test::Loop loop;
    SceneRoot* scene = loop.start();
    Recorder* node = nullptr;
    void SetUp() override {
        node = Recorder::create();
        scene->addChild(node);
    }
    // Frames until `flag` becomes true (the frame number it happened on), or -1.
    int framesUntil(const bool& flag, int max = 2000) {
        // Counts from 1 because the frame runs before the flag is looked at: a call made in the
        // very first frame gives 1.
        for (int i = 1; i <= max; ++i) {
            loop.frames(1);
            if (flag) {
                return i;
            }
        }
        return -1;
    }
};

}  // namespace

struct MotionCase {
    const char* name;
    // A factory and not a finished motion, because the table of cases is built before the
    // fixture's loop exists.
    std::function<Motion*()> make;
    int frame;  // frame (dt 1/60) on which the trailing call runs
};

// The fixture already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class MotionTiming : public MotionFixture, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(MotionTiming, CallbackLandsOnTheExactFrame) {
    bool called = false;
    // The call takes no time and runs in the same frame in which the motion before it ends, so a
    // wait of zero gives frame 1 and four seconds give 240, not 241.
    node->run(tween::chain({GetParam().make(), tween::call([&] { called = true; })}));
    EXPECT_EQ(framesUntil(called), GetParam().frame);
}

// The frames follow from the lengths: four loops of 0.25 s make 60, parts running together last as
// long as the longest (1.5 s, 90), and double speed halves 2 s to 60.
INSTANTIATE_TEST_SUITE_P(
    Cases, MotionTiming,
    ::testing::Values(MotionCase{"fade2ThenWait2",
                                 [] {
                                     return tween::chain({tween::fadeIn(2.f), tween::wait(2.f)});
                                 },
                                 240},
                      MotionCase{"wait0", [] { return tween::wait(0.f); }, 1},
                      MotionCase{"moveHalfSecond", [] { return tween::move(0.5f, P2(10, 10)); }, 30},
                      MotionCase{"loop4Times", [] { return tween::loop(tween::moveBy(0.25f, P2(1, 0)), 4); },
                                 60},
                      MotionCase{"togetherLongest",
                                 [] {
                                     return tween::together({tween::wait(1.f), tween::turn(1.5f, 90)});
                                 },
                                 90},
                      MotionCase{"speedDoubles", [] { return tween::speed(tween::wait(2.f), 2.f); }, 60},
                      MotionCase{"easedKeepsDuration",
                                 [] { return tween::eased(tween::scale(1.f, 2.f), Curve::BackOut); }, 60}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MotionFixture, MotionsWriteThroughVirtualSettersAndReachExactEnds) {
    node->setOpacity(0);
    // The direct call above was counted as well, so the counter starts over before the motion
    // runs.
    node->opacityCalls = 0;
    node->run(tween::fadeIn(0.5f));
    node->run(tween::scale(0.5f, 3.f, 1.1f));  // x clamps to 2.3
    node->run(tween::turn(0.5f, 350.f));       // the short way: -10 degrees
    loop.frames(15);
    // Half of the 30 frames have passed, so the opacity is near 127.5 and may round either way.
    EXPECT_NEAR(node->opacity(), 128, 1);
    EXPECT_LT(node->rotation(), 0.f);
    loop.frames(15);
    EXPECT_EQ(node->opacity(), 255);
    // One setter call in each of the 30 frames, none skipped and none doubled.
    EXPECT_EQ(node->opacityCalls, 30);
    EXPECT_EQ(node->scaleX(), 2.3f);
    EXPECT_EQ(node->scaleY(), 1.1f);  // read-back equals the value asked for
    // The rotation may end as -10 or as 350, so both are brought into the range from 0 to 360
    // before comparing.
    EXPECT_NEAR(std::fmod(node->rotation() + 360.f, 360.f), 350.f, 1e-3f);
    EXPECT_EQ(node->runningMotions(), 0u);
}

TEST_F(MotionFixture, ProgramMotionCanBypassTheSetters) {
    auto* raw = make<RawScale>(0.1f, 3.f);
    node->run(raw);
    loop.frames(6);
    // Six frames make 0.1 s. A scale of 3 lies above the clamp's 2.3, which shows that the write
    // did not pass through the setter.
    EXPECT_FLOAT_EQ(node->scaleX(), 3.f);
}

namespace {

// Motions set a node's values directly only when its class keeps every value setter of GraphNode.
struct TurnsItsOwnWay : GraphNode {
    static TurnsItsOwnWay* create() { return make<TurnsItsOwnWay>(); }
    void setRotation(float degrees) override { GraphNode::setRotation(-degrees); }
};
// Overrides nothing itself, so the check has to notice a setter replaced further up in its bases.
struct InheritsTheTurn : TurnsItsOwnWay {};
// The using declaration keeps the other overloads of setPosition visible, which the override would
// otherwise hide.
struct MovesItsOwnWay : GraphNode {
    using GraphNode::setPosition;
    void setPosition(const P2& p) override { GraphNode::setPosition(p * 2.f); }
};
}  // namespace

TEST_F(MotionFixture, SettersAreKnownPlainOnlyForClassesThatKeepThemAll) {
    static_assert(GraphNode::keepsPlainSetters<GraphNode>());
    static_assert(!GraphNode::keepsPlainSetters<Recorder>());
    static_assert(!GraphNode::keepsPlainSetters<TurnsItsOwnWay>());
    static_assert(!GraphNode::keepsPlainSetters<InheritsTheTurn>());
    static_assert(!GraphNode::keepsPlainSetters<MovesItsOwnWay>());
    Ptr<GraphNode> plain(GraphNode::create());
    Ptr<TurnsItsOwnWay> own(TurnsItsOwnWay::create());
    // The same question put to live objects, whose class is no longer visible in the type of a
    // base pointer.
    EXPECT_TRUE(plain->plainSetters());
    EXPECT_FALSE(own->plainSetters());
}

TEST_F(MotionFixture, AnOverriddenSetterStillSeesEveryStepOfAMotion) {
    Ptr<TurnsItsOwnWay> own(TurnsItsOwnWay::create());
    Ptr<GraphNode> plain(GraphNode::create());
    // The motions are given before the nodes are on the stage and start moving once they are. The
    // first frame asks for 3 degrees, which the overriding class turns into a negative rotation.
    own->run(tween::turnBy(0.5f, 90.f));
    plain->run(tween::turnBy(0.5f, 90.f));
    scene->addChild(own.get());
    scene->addChild(plain.get());
    loop.frames(1);
    EXPECT_LT(own->rotation(), 0.f);
    EXPECT_GT(plain->rotation(), 0.f);
}

TEST_F(MotionFixture, ChainEndingForeverRunsThePrefixThenNeverCompletes) {
    auto* m = tween::chain({tween::scale(0.5f, 1.1f),
                            tween::forever(tween::chain({tween::turn(0.25f, 5), tween::turn(0.25f, -5)}))});
    m->setTag(100);
    node->run(m);
    loop.seconds(0.5);
    EXPECT_FLOAT_EQ(node->scaleX(), 1.1f);
    loop.seconds(10);
    EXPECT_EQ(node->motionByTag(100), m);
    EXPECT_FALSE(m->done());
    // A negative duration marks a motion without an end, and the chain takes it over from its last
    // part.
    EXPECT_LT(m->duration(), 0.f);
    node->stopByTag(100);
    EXPECT_EQ(node->motionByTag(100), nullptr);
}

TEST_F(MotionFixture, CloneKeepsParametersAndReverseUndoes) {
    auto* pulse = tween::scaleBy(0.2f, 1.1f);
    // The scaling is relative: 12 frames take the scale from 1 to 1.1, and the reversed motion
    // divides it back to 1 in another 12.
    node->run(tween::chain({pulse->clone(), pulse->reversed()}));
    loop.frames(12);
    EXPECT_NEAR(node->scaleX(), 1.1f, 1e-5f);
    loop.frames(12);
    EXPECT_NEAR(node->scaleX(), 1.f, 1e-5f);

    // Held here because the path is still needed for its reverse after the node has finished with
    // it.
    Ptr<Motion> path = tween::chain({tween::moveBy(0.5f, P2(100, 0)), tween::hide()});
    node->run(path.get());
    loop.frames(30);
    EXPECT_FALSE(node->visible());
    // The reverse also turns the order round: first the node is shown again, then it moves back by
    // 100.
    node->run(path->reversed());
    loop.frames(31);
    EXPECT_TRUE(node->visible());
    EXPECT_NEAR(node->positionX(), 0.f, 1e-3f);
}

TEST_F(MotionFixture, BlinkTogglesAndRestores) {
    // Each of the two blinks takes 30 frames, hidden for the first half and visible for the
    // second, so the samples at 5 and 35 are hidden and the one at 20 is visible.
    node->run(tween::blink(1.f, 2));
    std::vector<bool> seen;
    for (int i = 0; i < 60; ++i) {
        loop.frames(1);
        seen.push_back(node->visible());
    }
    EXPECT_FALSE(seen[5]);
    EXPECT_TRUE(seen[20]);
    EXPECT_FALSE(seen[35]);
    EXPECT_TRUE(seen.back());
}

TEST_F(MotionFixture, PausedWhileTheNodeIsNotRunning) {
    node->retain();
    node->run(tween::moveBy(1.f, P2(60, 0)));
    loop.frames(30);
    // Removed without cleanup, so the motion keeps its progress. The 30 frames spent off the stage
    // add nothing, and x stays at 30 until the node is back.
    node->removeFromParent(false);
    loop.frames(30);
    EXPECT_NEAR(node->positionX(), 30.f, 1e-3f);
    scene->addChild(node);
    loop.frames(30);
    EXPECT_NEAR(node->positionX(), 60.f, 1e-3f);
    node->release();
}

TEST_F(MotionFixture, ANodeMovedByAParallaxWhileARelativeMotionRunsEndsWhereBothPutIt) {
    node->setPosition(P2(10, 20));
    // Each motion has to add its share to wherever the node is now. Writing start plus progress
    // instead would undo the layer's shifts and the other motion's steps.
    node->run(tween::moveBy(1.f, P2(60, 0)));
    node->run(tween::moveBy(0.5f, P2(0, 30)));
    for (int i = 0; i < 60; ++i) {
        // What a scrolling layer does to the same node every frame.
        node->setPosition(node->position() + P2(-2, 0));
        loop.frames(1);
    }
    // From 10, sixty shifts of -2 take away 120 and the move adds 60, which gives -50.
    EXPECT_NEAR(node->positionX(), 10.f - 120.f + 60.f, 1e-3f);
    EXPECT_NEAR(node->positionY(), 50.f, 1e-3f);
}

// --- re-entrancy: these run clean under ASan -------------------------------------------------------

TEST_F(MotionFixture, StopAllFromInsideACallThenStartAgain) {
    int restarts = 0;
    std::function<void()> restart;
    restart = [&] {
        ++restarts;
        // This removes the very chain whose call is being run, along with the endless turn, so the
        // runner must cope with losing the motion it is stepping.
        node->stopAll();
        // The first two calls start a new chain and the third does not, which leaves the node
        // without motions.
        if (restarts < 3) {
            node->run(
                tween::chain({tween::wait(0.1f), tween::call(restart), tween::moveBy(1.f, P2(1000, 0))}));
        }
    };
    node->run(tween::chain({tween::wait(0.1f), tween::call(restart), tween::moveBy(1.f, P2(1000, 0))}));
    node->run(tween::forever(tween::turnBy(1.f, 90)));
    loop.seconds(1);
    EXPECT_EQ(restarts, 3);
    EXPECT_EQ(node->positionX(), 0.f);  // the moves after each call never ran
    EXPECT_EQ(node->runningMotions(), 0u);
}

TEST_F(MotionFixture, DetachRemovesTheNodeAndReleasesItsLastReference) {
    GraphNode* tip = GraphNode::create();
    scene->addChild(tip);
    bool after = false;
    tip->run(tween::chain({tween::fadeOut(0.1f), tween::detach(), tween::call([&] { after = true; })}));
    // The fade takes six frames and the removal follows in the sixth. After that only the scene
    // and the flag are looked at, as the node may be gone.
    loop.frames(10);
    EXPECT_EQ(scene->childCount(), 1u);  // only `node` is left
    EXPECT_FALSE(after);                 // removal with cleanup stopped the rest of the chain
}

TEST_F(MotionFixture, ReleasingTheLastReferenceInsideACallIsSafe) {
    // The parent holds the only reference; the call drops it without cleanup, so the chain keeps going
    // on a node that dies once its motions have stepped.
    for (bool cleanup : {false, true}) {
        GraphNode* n = GraphNode::create();
        scene->addChild(n);
        loop.frames(1);  // the pool lets go: only the scene holds n now
        ASSERT_EQ(n->refs(), 1u);
        // The call captures a plain pointer on purpose: a counted one would hold another
        // reference, and the removal would no longer drop the last.
        n->run(tween::chain({tween::wait(0.05f), tween::call([n, cleanup] { n->removeFromParent(cleanup); }),
                             tween::moveBy(1.f, P2(5, 5))}));
        n->run(tween::forever(tween::turnBy(1.f, 90)));
        loop.frames(10);
        EXPECT_EQ(scene->childCount(), 1u);
    }
}

TEST_F(MotionFixture, StoppingAMotionThatHoldsTheLastReferenceToAnotherNode) {
    // The call captures the only reference to `other`, which has motions of its own: dropping the call frees
    // `other`, whose destructor comes back into the runner while it is removing.
    for (int way = 0; way < 2; ++way) {
        GraphNode* other = GraphNode::create();
        other->run(tween::forever(tween::turnBy(1.f, 90)));
        // With the wait of 10 s the call is dropped by stopAll before it has run; with 0.05 s it
        // runs in the third frame and is dropped when the chain finishes.
        node->run(tween::chain(
            {tween::wait(way == 0 ? 10.f : 0.05f), tween::call([keep = Ptr<GraphNode>(other)] {})}));
        loop.frames(1);  // the pool lets go of `other`
        if (way == 0) {
            node->stopAll();
        }
        loop.frames(5);  // way 1: the chain finishes and is released after its step
        EXPECT_EQ(node->runningMotions(), 0u);
    }
}

// --- records and objects ----------------------------------------------------------------------------

namespace {
// A program motion (stepped as an object) that notes each step.
struct Note : TimedMotion {
    // Ten seconds is far longer than the test runs, so the motion logs in each frame and does not
    // finish.
    bool init(std::vector<std::string>* log, std::string name) {
        log_ = log;
        name_ = std::move(name);
        return initTimed(10.f);
    }
    void at(float) override { log_->push_back(name_); }
    Motion* clone() const override { return make<Note>(log_, name_); }
    // Not owned: the log must outlive the motion and its clones.
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};
}  // namespace

TEST_F(MotionFixture, ANodesMotionsStepInTheOrderTheyStartedWhateverTheirKind) {
    std::vector<std::string> log;
    node->run(tween::forever(tween::call([&] { log.push_back("a"); })));
    node->run(make<Note>(&log, "b"));
    node->run(tween::forever(tween::chain({tween::wait(0.f), tween::call([&] { log.push_back("c"); })})));
    // Started during a step: joins after the others and first steps on the next frame.
    node->run(tween::chain({tween::call([&] {
        log.push_back("d");
        node->run(make<Note>(&log, "e"));
    })}));
    loop.frames(2);
    // In the first frame d starts e, which waits for the next one. By then d's chain is over, so e
    // follows straight after c.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d", "a", "b", "c", "e"}));
}

TEST_F(MotionFixture, AForeverOfAPartThatTakesNoTimeRunsItOnceAFrame) {
    int calls = 0;
    node->run(tween::forever(tween::call([&] { ++calls; })));
    // Nothing in here uses up time, so repeating until the frame is filled would never end; the
    // runner goes through such a part once and moves on.
    node->run(tween::forever(tween::chain({})));
    auto* pair = tween::chain({tween::moveBy(0.5f, P2(10, 0)), tween::forever(tween::place(P2(1, 2)))});
    node->run(pair);
    loop.frames(5);
    EXPECT_EQ(calls, 5);
    loop.frames(30);
    // The move ends after 30 frames; from then on the place writes its absolute position in each
    // frame, whatever x the move had reached.
    EXPECT_EQ(node->position(), P2(1, 2));
    EXPECT_EQ(node->runningMotions(), 3u);
    EXPECT_FALSE(pair->done());
}

TEST_F(MotionFixture, AFinishedMotionReportsDoneAndAStoppedOneDoesNot) {
    // Our references keep both motions readable after the runner has dropped them.
    Ptr<Motion> fade = tween::fadeOut(0.1f);
    Ptr<Motion> blink = tween::blink(10.f, 4);
    node->run(fade.get());
    node->run(blink.get());
    loop.frames(20);  // a blink that hides the node at this point
    EXPECT_TRUE(fade->done());
    EXPECT_EQ(node->opacity(), 0);
    // A blink of 10 s with four periods hides the node for its first 75 frames, so at frame 20 it
    // is hidden and stopping has something to restore.
    node->stop(blink.get());
    EXPECT_FALSE(blink->done());
    EXPECT_TRUE(node->visible());  // the stopped blink restored the visibility
    EXPECT_EQ(node->runningMotions(), 0u);
}

TEST_F(MotionFixture, ALongChainRunsEveryPartInTurn) {
    std::vector<Motion*> parts;
    for (int i = 0; i < 12; ++i) {
        parts.push_back(tween::moveBy(0.05f, P2(1, 0)));  // three frames each
    }
    bool called = false;
    parts.push_back(tween::call([&] { called = true; }));
    node->run(tween::chain(parts));
    loop.frames(18);
    EXPECT_NEAR(node->positionX(), 6.f, 1e-4f);
    // Twelve parts of three frames make 36. After the first 18, six parts are done and x is 6; the
    // call comes with the last of the other 18.
    EXPECT_EQ(framesUntil(called), 18);
    EXPECT_NEAR(node->positionX(), 12.f, 1e-4f);
}

TEST_F(MotionFixture, WhatComesBeforeAForeverOfNothingRunsThenItGoesOnWithoutSteps) {
    // Eight parts fill the program's first block of steps exactly; the forever after them has nothing.
    std::vector<Motion*> parts;
    for (int i = 0; i < 8; ++i) {
        parts.push_back(tween::moveBy(0.05f, P2(1, 0)));
    }
    parts.push_back(tween::forever(tween::chain({})));
    Ptr<Motion> motion = tween::chain(parts);
    node->run(motion.get());
    // The moves need 24 frames; the rest shows that the empty forever neither finishes the chain
    // nor disturbs the position.
    loop.frames(40);
    EXPECT_NEAR(node->positionX(), 8.f, 1e-4f);
    EXPECT_FALSE(motion->done());
    EXPECT_EQ(node->runningMotions(), 1u);
}

// --- order and steps across many nodes ---------------------------------------------------------------

namespace {

// What the runner must do, kept by hand: the nodes with motions in the order they got their first one,
// each with its logging calls in the order they started and its relative moves with the frames they have
// stepped.
struct RunnerModel {
    struct Move {
        int frames;
        int stepped = 0;
        bool done() const { return stepped >= frames; }
    };
    struct NodeState {
        std::vector<int> calls;
        std::vector<Move> moves;
        bool paused = false;
        // Calls repeat until they are stopped, so one is enough to keep a node busy. Finished
        // moves stay in the list, as x() still needs them, and are not counted here.
        bool busy() const {
            return !calls.empty() ||
                   std::any_of(moves.begin(), moves.end(), [](const Move& m) { return !m.done(); });
        }
        float x() const {
            float sum = 0.f;
            for (const Move& m : moves) {
                // Each move covers one unit in total: 10 of 40 frames stepped add 0.25.
                sum += static_cast<float>(std::min(m.stepped, m.frames)) / static_cast<float>(m.frames);
            }
            return sum;
        }
    };
    std::vector<NodeState> nodes;
    std::vector<int> order;

    explicit RunnerModel(size_t n) : nodes(n) {}
    // To be called before the new motion is added to the node's state: afterwards the node would
    // already look busy and would not be put in the order.
    void starting(int n) {
        if (!nodes[n].busy()) {
            order.push_back(n);
        }
    }
    // An idle node loses its place: with the order 3, 5, node 3 going idle and starting again
    // gives 5, 3. A paused node that still has motions keeps its place.
    void forgetIdle() {
        order.erase(std::remove_if(order.begin(), order.end(), [this](int n) { return !nodes[n].busy(); }),
                    order.end());
    }
    std::vector<int> frame() {
        std::vector<int> log;
        for (int n : order) {
            NodeState& s = nodes[n];
            if (s.paused) {
                continue;
            }
            log.insert(log.end(), s.calls.begin(), s.calls.end());
            for (Move& m : s.moves) {
                if (!m.done()) {
                    ++m.stepped;
                }
            }
        }
        // Done after the loop, since erasing from the order while iterating over it would
        // invalidate the iteration.
        forgetIdle();
        return log;
    }
};

}  // namespace

TEST_F(MotionFixture, ManyNodesKeepTheirOrderAndEveryStepWhileMotionsComeAndGo) {
    // Calls (program code) and plain moves on the same nodes, started, stopped, paused and finished in a
    // fixed random sequence: enough churn that the runner repacks its slots many times.
    constexpr int kNodes = 24;
    // These references keep the nodes alive while they are off the scene.
    std::vector<Ptr<GraphNode>> nodes;
    for (int i = 0; i < kNodes; ++i) {
        nodes.emplace_back(GraphNode::create());
        scene->addChild(nodes.back().get());
    }
    RunnerModel model(kNodes);
    std::vector<int> log;
    std::mt19937 rng(7);
    // Gives 0 to n - 1. The plain remainder of a generator with a fixed seed yields the same
    // sequence with any standard library, which the library's distributions do not promise.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // The number serves as log entry and as tag, and is not reused, so stopping by tag hits
    // exactly one call.
    int nextId = 1;
    for (int frame = 0; frame < 400; ++frame) {
        for (int op = pick(4); op > 0; --op) {
            const int n = pick(kNodes);
            GraphNode* node = nodes[n].get();
            RunnerModel::NodeState& state = model.nodes[n];
            switch (pick(6)) {
                case 0:
                case 1: {
                    const int id = nextId++;
                    model.starting(n);
                    state.calls.push_back(id);
                    Motion* call = tween::forever(tween::call([&log, id] { log.push_back(id); }));
                    call->setTag(id);
                    node->run(call);
                    break;
                }
                case 2:
                case 3: {
                    const int frames = 1 + pick(40);
                    model.starting(n);
                    state.moves.push_back({frames});
                    node->run(tween::moveBy(static_cast<float>(frames) / 60.f, P2(1, 0)));
                    break;
                }
                case 4:
                    if (!state.calls.empty()) {
                        const size_t which = static_cast<size_t>(pick(static_cast<int>(state.calls.size())));
                        node->stopByTag(state.calls[which]);
                        state.calls.erase(state.calls.begin() + static_cast<long>(which));
                        // Done at once and not at the end of the frame: if a later operation in
                        // this round starts the node again, it must already have lost its old
                        // place.
                        model.forgetIdle();
                    }
                    break;
                case 5:
                    if (state.paused) {
                        scene->addChild(node);
                    } else {
                        // Without cleanup the motions are kept and wait, which the model mirrors
                        // with its paused flag.
                        node->removeFromParent(false);
                    }
                    state.paused = !state.paused;
                    break;
            }
        }
        log.clear();
        loop.frames(1);
        // Stops at the first difference, because all later frames would build on a state that no
        // longer matches.
        ASSERT_EQ(log, model.frame()) << "frame " << frame;
    }
    for (int n = 0; n < kNodes; ++n) {
        // The log covers only the calls; the final positions show that no move lost or gained a
        // step, even on nodes that are still paused.
        EXPECT_NEAR(nodes[n]->positionX(), model.nodes[n].x(), 1e-3f) << "node " << n;
    }
}
