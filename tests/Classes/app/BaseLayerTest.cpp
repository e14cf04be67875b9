/*
 * Checks what a screen does as it enters, waits behind a transition, and leaves: running its
 * queued actions, joining the back key stack, cancelling its requests and taking touches. Fakes
 * count the calls they receive, and each test moves the stage by pushing or popping scenes and
 * then advancing the simulated loop. Stage changes are followed by at least one frame before
 * anything is asserted, because entering and leaving take effect as the loop runs.
 */
#include "AppFixture.h"
#include "app/BaseLayer.h"
#include "app/BaseScene.h"
#include "engine/TileFadeTransition.h"
#include "events/FutureAction.h"
#include "net/AbstractRequest.h"

namespace app_test {
namespace {

// Keeps the number of cancels and the last silent flag, so a request cancelled twice is told apart
// from one cancelled once.
class FakeRequest : public httphelper::AbstractRequest {
public:
    void cancel(bool silent) override {
        ++cancels;
        lastSilent = silent;
    }
    int cancels = 0;
    bool lastSilent = false;
};

class CountingAction : public FutureAction {
public:
    // Returning null means there is no motion to play; the test needs only the count of times it
    // was asked.
    eng::Motion* getAction() override {
        ++runs;
        return nullptr;
    }
    void prepareForAction() override { ++prepares; }
    int prepares = 0;
    int runs = 0;
};

class Screen : public BaseLayer {
public:
    bool onLayerTouchBegan(eng::Pointer*, eng::PointerEvent*) override {
        ++touches;
        return true;
    }
    int touches = 0;
};

class BaseLayerTest : public AppFixture {
protected:
    // A new screen in its own scene, pushed (or run first) without a transition and entered.
    Screen* open() {
        auto* screen = eng::make<Screen>();
        eng::SceneRoot* scene = screen->baseScene();
        // The first screen of a test has nothing to be pushed onto and must start the stage; later
        // ones go on top. The returned pointer is not owning, so a test that pops the screen has
        // to hold its own reference.
        if (running()) {
            eng::Stage::instance()->push(scene);
        } else {
            eng::Stage::instance()->runFirst(scene);
        }
        loop->frames(1);
        return screen;
    }
};

TEST_F(BaseLayerTest, LeavingCancelsEveryRequestOnceAndEmptiesTheList) {
    // This screen stays beneath, so that the pop below has a scene to return to.
    open();
    Screen* screen = open();
    auto a = std::make_shared<FakeRequest>();
    auto b = std::make_shared<FakeRequest>();
    screen->addActiveRequest(a);
    screen->addActiveRequest(b);
    screen->addActiveRequest(a);        // no duplicates
    screen->addActiveRequest(nullptr);  // ignored
    EXPECT_EQ(screen->activeRequestsCount(), 2u);

    // Keeps the popped screen alive, as its request count is read after it has left the stage.
    eng::Ptr<Screen> keep(screen);
    eng::Stage::instance()->pop();
    loop->frames(1);
    EXPECT_EQ(a->cancels, 1);
    EXPECT_EQ(b->cancels, 1);
    EXPECT_TRUE(a->lastSilent);
    EXPECT_EQ(keep->activeRequestsCount(), 0u);
}

TEST_F(BaseLayerTest, RemoveActiveRequestDropsItAndIgnoresNull) {
    Screen* screen = open();
    auto a = std::make_shared<FakeRequest>();
    screen->addActiveRequest(a);
    // Null must not match or drop anything: the one request stays until its own address is passed.
    screen->removeActiveRequest(nullptr);
    EXPECT_EQ(screen->activeRequestsCount(), 1u);
    screen->removeActiveRequest(a.get());
    EXPECT_EQ(screen->activeRequestsCount(), 0u);
}

TEST_F(BaseLayerTest, EnterActionsWaitForEntryOrStartAtOnceOnARunningScreen) {
    eng::Ptr<Screen> screen = eng::make<Screen>();
    eng::Ptr<CountingAction> early = eng::make<CountingAction>();
    // The screen is not on the stage yet, so the action is only queued and counted as pending.
    screen->prepareEnterAction(eng::GraphNode::create(), early.get());
    EXPECT_EQ(screen->pendingEnterActions(), 1u);
    EXPECT_EQ(early->runs, 0);

    eng::Stage::instance()->runFirst(screen->baseScene());
    loop->frames(1);
    EXPECT_EQ(early->prepares, 1);
    EXPECT_EQ(early->runs, 1);
    EXPECT_EQ(screen->pendingEnterActions(), 0u);

    eng::Ptr<CountingAction> late = eng::make<CountingAction>();
    // The screen has already entered, so the action is prepared and run within this call, with no
    // frame in between and nothing left pending.
    screen->prepareEnterAction(eng::GraphNode::create(), late.get());
    EXPECT_EQ(late->prepares, 1);
    EXPECT_EQ(late->runs, 1);
    EXPECT_EQ(screen->pendingEnterActions(), 0u);
}

TEST_F(BaseLayerTest, BehindATransitionEnterActionsArePreparedFirstAndRunWhenItEnds) {
    open();
    eng::Ptr<Screen> screen = eng::make<Screen>();
    eng::Ptr<CountingAction> action = eng::make<CountingAction>();
    screen->prepareEnterAction(eng::GraphNode::create(), action.get());

    eng::SceneRoot* transition = screen->sceneWithTransition();
    auto* tiles = dynamic_cast<eng::TileFadeTransition*>(transition);
    ASSERT_NE(tiles, nullptr);
    EXPECT_FLOAT_EQ(tiles->duration(), 0.5f);
    eng::Stage::instance()->push(transition);
    // Two frames are about 0.03 s of the 0.5 s transition: preparation is done, but the run and
    // the back key registration are still held back.
    loop->frames(2);
    EXPECT_EQ(action->prepares, 1);
    EXPECT_EQ(action->runs, 0);
    EXPECT_FALSE(BackKeyHandler::sharedBackKeyHandler()->contains(screen.get()));

    // Takes the total past 0.5 s, so the transition has ended. The prepare count staying at 1
    // shows that the end does not prepare a second time.
    loop->seconds(0.6);
    EXPECT_EQ(action->prepares, 1);
    EXPECT_EQ(action->runs, 1);
    EXPECT_EQ(BackKeyHandler::sharedBackKeyHandler()->top(), screen.get());
}

TEST_F(BaseLayerTest, BackKeyPopsTheTopScreenAndLeavesTheStack) {
    Screen* bottom = open();
    Screen* top = open();
    EXPECT_EQ(BackKeyHandler::sharedBackKeyHandler()->top(), top);
    BackKeyHandler::sharedBackKeyHandler()->onEventDidPressBackKey();
    loop->frames(2);
    // Only the bottom screen is left, and it is again the one that receives the back key.
    EXPECT_EQ(eng::Stage::instance()->depth(), 1u);
    EXPECT_EQ(find<Screen>(running()), bottom);
    EXPECT_EQ(BackKeyHandler::sharedBackKeyHandler()->top(), bottom);
}

TEST_F(BaseLayerTest, TouchesReachTheLayerOnlyOnceRegistered) {
    Screen* screen = open();
    // The same tap is sent before, during and after registration; only the middle one may raise
    // the count.
    loop->tap(0, eng::P2(100.f, 100.f));
    EXPECT_EQ(screen->touches, 0);
    screen->registerTouchEvents(true);
    loop->tap(0, eng::P2(100.f, 100.f));
    EXPECT_EQ(screen->touches, 1);
    screen->registerTouchEvents(false);
    loop->tap(0, eng::P2(100.f, 100.f));
    EXPECT_EQ(screen->touches, 1);
}

}  // namespace
}  // namespace app_test
