/*
 * Runs scenes through a Stage on a test loop and checks the exact order of their lifecycle calls
 * as they are replaced, pushed, popped or faded. Each test screen appends entries such as
 * "A.exit@B" to a shared log: the screen, the call, and what the stage reported as running at that
 * moment. A test asks for a change, steps a known number of frames and compares the whole log, so
 * an extra or misplaced call fails it too. Further tests cover the design resolution, the overlay,
 * the release pool, the clock and the real-time loop.
 */
#include "engine/Stage.h"
#include "engine/Clock.h"
#include "engine/FadeTransition.h"
#include "engine/GraphNode.h"
#include "engine/Ptr.h"
#include "engine/RealtimeLoop.h"
#include "engine/SceneRoot.h"
#include "engine/TileFadeTransition.h"
#include "engine/Tween.h"
#include "engine/testing/Loop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace eng;

namespace {

// Logs its lifecycle with what the stage reports as running at that moment.
struct Screen : SceneRoot {
    static Screen* create(std::vector<std::string>* log, const std::string& name) {
        Screen* s = make<Screen>();
        s->log_ = log;
        s->setName(name);
        return s;
    }
    void note(const char* what) {
        Stage* st = Stage::instance();
        // A transition is logged as "T" whatever its name, and "-" means that nothing is running,
        // as when the last scene is cleaned up.
        std::string running = st->runningIsTransition() ? "T" : (st->running() ? st->running()->name() : "-");
        log_->push_back(name() + "." + what + "@" + running);
    }
    // Here and in the overrides below the base runs first, so the entry shows the state after the
    // base class has done its part.
    void onEnter() override {
        SceneRoot::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        SceneRoot::onEnterTransitionDidFinish();
        note("enterDone");
    }
    void onExitTransitionDidStart() override {
        SceneRoot::onExitTransitionDidStart();
        note("exitStart");
    }
    void onExit() override {
        SceneRoot::onExit();
        note("exit");
    }
    void cleanup() override {
        SceneRoot::cleanup();
        note("cleanup");
    }
    // Borrowed from the test. It must be set before the stage makes its first call, because note()
    // uses it without a check.
    std::vector<std::string>* log_ = nullptr;
};

using Log = std::vector<std::string>;

}  // namespace

struct DesignResCase {
    const char* name;
    Sz frame;
    Viewport::Fit fit;
    Sz window;
};

class DesignResolution : public ::testing::TestWithParam<DesignResCase> {};

TEST_P(DesignResolution, WindowSize) {
    const DesignResCase& c = GetParam();
    test::Loop loop(1.f / 60.f, c.frame);
    loop.stage()->viewport()->setDesign(Sz(1024, 768), c.fit);
    Sz w = loop.stage()->windowSize();
    EXPECT_NEAR(w.w, c.window.w, 0.01f);
    EXPECT_NEAR(w.h, c.window.h, 0.01f);
}

// The design is 1024 x 768 throughout. FixedHeight keeps 768 and takes the width from the frame's
// shape: 768 * 1920 / 1080 = 1365.33. ExactFit keeps both design sizes whatever the shape.
INSTANTIATE_TEST_SUITE_P(Cases, DesignResolution,
                         ::testing::Values(DesignResCase{"fixedHeight16by9", Sz(1920, 1080),
                                                         Viewport::Fit::FixedHeight, Sz(1365.33f, 768)},
                                           DesignResCase{"fixedHeight4by3", Sz(2048, 1536),
                                                         Viewport::Fit::FixedHeight, Sz(1024, 768)},
                                           DesignResCase{"exactFit16by9", Sz(1920, 1080),
                                                         Viewport::Fit::ExactFit, Sz(1024, 768)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Stage, ReplaceWithoutTransitionRunsTheNewSceneFirst) {
    Log log;  // outlives the loop, whose teardown still reaches the screens
    test::Loop loop;
    loop.stage()->runFirst(Screen::create(&log, "A"));
    loop.frames(1);
    EXPECT_EQ(log, (Log{"A.enter@A", "A.enterDone@A"}));
    log.clear();
    loop.stage()->replace(Screen::create(&log, "B"));
    loop.frames(1);
    // The old scene goes through its whole exit and cleanup before the new one enters, yet the
    // stage already reports B as running during those calls.
    EXPECT_EQ(log, (Log{"A.exitStart@B", "A.exit@B", "A.cleanup@B", "B.enter@B", "B.enterDone@B"}));
    EXPECT_EQ(loop.stage()->depth(), 1u);
}

TEST(Stage, PushWithTileFadeFollowsTheTransitionContract) {
    Log log;  // outlives the loop, whose teardown still reaches the screens
    test::Loop loop;
    Screen* home = Screen::create(&log, "Home");
    loop.stage()->runFirst(home);
    loop.frames(1);
    log.clear();

    Screen* feature = Screen::create(&log, "F");
    // The transition wraps the target scene and is pushed in its place; once the fade is over the
    // stage runs `feature` itself.
    auto* t = TileFadeTransition::create(0.5f, feature);
    loop.stage()->push(t);
    loop.frames(1);
    // Both scenes are live during the fade: Home has only been told that its exit starts, and F
    // has entered but not finished entering.
    EXPECT_EQ(log, (Log{"Home.exitStart@T", "F.enter@T"}));
    EXPECT_TRUE(loop.stage()->runningIsTransition());
    // The first frame leaves the fade at zero progress, so the 0.5 s are counted from here: 15 +
    // 14 + 1 = 30 frames.
    EXPECT_EQ(t->tileCoverage(0, 0), 0.f);

    loop.frames(15);  // a quarter second in: the wave has started at the bottom-left corner only
    EXPECT_GT(t->tileCoverage(0, 0), 0.f);
    EXPECT_EQ(t->tileCoverage(TileFadeTransition::kColumns - 1, TileFadeTransition::kRows - 1), 0.f);
    EXPECT_TRUE(loop.stage()->runningIsTransition());

    loop.frames(14);  // 29 frames of the 30
    EXPECT_TRUE(loop.stage()->runningIsTransition());
    EXPECT_EQ(log.size(), 2u);
    loop.frames(1);  // 0.5 s
    // There is no Home.cleanup, because a pushed scene only covers the one below, which must stay
    // usable for the pop.
    EXPECT_EQ(log, (Log{"Home.exitStart@T", "F.enter@T", "Home.exit@T", "F.enterDone@T"}));
    EXPECT_EQ(loop.stage()->running(), feature);
    EXPECT_EQ(loop.stage()->depth(), 2u);
    EXPECT_FALSE(home->running());

    // Pop reveals the covered scene, entered again; the popped one is cleaned up.
    log.clear();
    loop.stage()->pop();
    loop.frames(1);
    EXPECT_EQ(log, (Log{"F.exitStart@Home", "F.exit@Home", "F.cleanup@Home", "Home.enter@Home",
                        "Home.enterDone@Home"}));
    EXPECT_EQ(loop.stage()->depth(), 1u);
}

TEST(Stage, ReplaceWithFadeCleansTheOldSceneAtTheEnd) {
    Log log;  // outlives the loop, whose teardown still reaches the screens
    test::Loop loop;
    loop.stage()->runFirst(Screen::create(&log, "A"));
    loop.frames(1);
    log.clear();
    auto* fade = FadeTransition::create(1.f, Screen::create(&log, "B"));
    loop.stage()->replace(fade);
    // One frame at zero progress plus 30 of the 60 brings the fade to its middle, where the cover
    // is fully opaque. The next 30 frames finish it.
    loop.frames(31);
    EXPECT_EQ(fade->coverOpacity(), 255);
    loop.frames(30);
    // Unlike a push, a replace also cleans the old scene, after its exit and before the new
    // scene's enterDone.
    EXPECT_EQ(log, (Log{"A.exitStart@T", "B.enter@T", "A.exit@T", "A.cleanup@T", "B.enterDone@T"}));
    EXPECT_EQ(loop.stage()->depth(), 1u);
    EXPECT_EQ(loop.stage()->running()->name(), "B");
}

TEST(Stage, ReplaceFromAnActionCallbackDuringItsOwnScene) {
    Log log;  // outlives the loop, whose teardown still reaches the screens
    test::Loop loop;
    Screen* a = Screen::create(&log, "A");
    loop.stage()->runFirst(a);
    loop.frames(1);
    Ptr<GraphNode> n = GraphNode::create();  // kept to look at it after its scene is gone
    a->addChild(n.get());
    // The wait ends after about 6 frames, so the replace is asked for from inside a motion of the
    // scene being replaced. The one-second move behind it would still be running at frame 10 if
    // cleanup had not removed it.
    n->run(tween::chain({tween::wait(0.1f),
                         tween::call([&] { Stage::instance()->replace(Screen::create(&log, "B")); }),
                         tween::moveBy(1.f, P2(10, 0))}));
    loop.frames(10);
    EXPECT_EQ(loop.stage()->running()->name(), "B");
    EXPECT_EQ(n->runningMotions(), 0u);  // cleaned up with its scene
}

TEST(Stage, PopToRootCleansEveryCoveredSceneAndEntersTheRootAgain) {
    Log log;  // outlives the loop, whose teardown still reaches the screens
    test::Loop loop;
    Screen* root = Screen::create(&log, "Root");
    loop.stage()->runFirst(root);
    loop.frames(1);
    loop.stage()->push(Screen::create(&log, "B"));
    loop.frames(1);
    loop.stage()->push(Screen::create(&log, "C"));
    loop.frames(1);
    EXPECT_EQ(loop.stage()->depth(), 3u);
    log.clear();

    loop.stage()->popToRoot();
    // The covered B is cleaned at once, before any frame and with C still running. It logs no exit
    // here, having already left when C was pushed.
    EXPECT_EQ(log, (Log{"B.cleanup@C"}));
    loop.frames(1);
    EXPECT_EQ(log, (Log{"B.cleanup@C", "C.exitStart@Root", "C.exit@Root", "C.cleanup@Root", "Root.enter@Root",
                        "Root.enterDone@Root"}));
    EXPECT_EQ(loop.stage()->depth(), 1u);
    EXPECT_EQ(loop.stage()->rootScene(), root);

    // With only the root there is nothing to pop, and the app does not end.
    log.clear();
    loop.stage()->popToRoot();
    loop.frames(1);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(loop.stage()->ended());
}

TEST(Stage, PoppingTheLastSceneEndsTheApp) {
    Log log;  // outlives the loop, whose teardown still reaches the screens
    test::Loop loop;
    int ended = 0;
    loop.stage()->setEndHandler([&] { ++ended; });
    loop.stage()->runFirst(Screen::create(&log, "Root"));
    loop.frames(1);
    loop.stage()->pop();
    // The app counts as ended, and the handler has run, as soon as pop returns; the scene itself
    // is taken down by the next frame.
    EXPECT_TRUE(loop.stage()->ended());
    EXPECT_EQ(ended, 1);
    loop.stage()->frame(1.f / 60.f);
    EXPECT_EQ(loop.stage()->running(), nullptr);
    EXPECT_EQ(log.back(), "Root.cleanup@-");
}

TEST(Stage, OverlayIsKeptAcrossScenesAndNeverEnteredByThem) {
    Log log;  // outlives the loop, whose teardown still reaches the screens
    test::Loop loop;
    GraphNode* overlay = GraphNode::create();
    loop.stage()->setOverlayNode(overlay);
    loop.stage()->runFirst(Screen::create(&log, "A"));
    loop.frames(1);
    // Setting the overlay does not enter it, and neither does the running scene.
    EXPECT_FALSE(overlay->running());
    overlay->onEnter();  // the program enters it by hand
    int ticks = 0;
    overlay->every([&](float) { ++ticks; }, "marquee", 0.f);
    // The timer must tick in all three frames, including the one that changes the scene.
    loop.stage()->replace(Screen::create(&log, "B"));
    loop.frames(3);
    EXPECT_EQ(loop.stage()->overlayNode(), overlay);
    EXPECT_TRUE(overlay->running());
    EXPECT_EQ(ticks, 3);
}

TEST(Stage, SceneChangeDuringATransitionFinishesItFirst) {
    Log log;  // outlives the loop, whose teardown still reaches the screens
    test::Loop loop;
    loop.stage()->runFirst(Screen::create(&log, "A"));
    loop.frames(1);
    loop.stage()->push(TileFadeTransition::create(0.5f, Screen::create(&log, "B")));
    // 5 frames are well short of the 30 the fade needs, so the replace arrives in the middle of
    // it.
    loop.frames(5);
    loop.stage()->replace(Screen::create(&log, "C"));
    loop.frames(1);
    EXPECT_EQ(loop.stage()->running()->name(), "C");
    // The interrupted push still counts: A stays below, and C takes the place of B.
    EXPECT_EQ(loop.stage()->depth(), 2u);
    // Longer than the rest of the fade, to show that the abandoned transition does not bring B
    // back later.
    loop.frames(60);
    EXPECT_EQ(loop.stage()->running()->name(), "C");
}

TEST(Stage, FrameDrainsThePoolAndAdvancesTheClock) {
    test::Loop loop;
    loop.start();
    // Nobody keeps this node, so it stays in the release pool until a frame drains it.
    GraphNode::create();
    EXPECT_GT(ReleasePool::current().size(), 0u);
    double before = Clock::seconds();
    loop.frames(60);
    EXPECT_EQ(ReleasePool::current().size(), 0u);
    EXPECT_NEAR(Clock::seconds() - before, 1.0, 1e-6);
}

TEST(Stage, RealtimeLoopRunsUntilStoppedOrEnded) {
    test::Loop loop;
    loop.start();
    RealtimeLoop rt;
    int frames = 0;
    // `frames` is both the counter and, through its address, the timer's target.
    loop.stage()->scheduler()->every(
        &frames,
        [&](float) {
            if (++frames == 3) {
                rt.stop();
            }
        },
        "count", 0.f);
    EXPECT_EQ(rt.run(), 3u);
    EXPECT_TRUE(loop.stage()->isDrawingThread());

    frames = 0;
    loop.stage()->scheduler()->once(
        &frames, [&](float) { loop.stage()->pop(); }, "end", 0.f);
    // The counting timer is still registered but, starting again from zero, cannot reach 3 in one
    // frame, so it is the pop and not rt.stop() that ends this run.
    EXPECT_EQ(rt.run(), 1u);  // popping the root ended the app
}
