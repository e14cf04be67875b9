/*
 * Checks two orders of dispatch: which listener gets the back key, and which overlay child gets a
 * touch. Key and Probe are listeners whose answers the test chooses and which record their calls,
 * one in a counter and the other in a log shared between probes. In both parts a listener is also
 * removed in the middle of a call, so the dispatch has to cope with a list that changes under it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Classes/ui/FrameUiFixture.h"
#include "engine/Plane.h"
#include "ui/BackKeyHandler.h"
#include "ui/OverlayLayer.h"

using frame_ui_test::FrameUiTest;

namespace {

// An answer of true means that the key was dealt with and the listener leaves the stack; false
// keeps it there.
class Key : public BackKeyListener {
public:
    explicit Key(std::function<bool()> answer) : _answer(std::move(answer)) {}
    bool onBackKeyPressed() override {
        ++asked;
        return _answer();
    }
    int asked = 0;

private:
    std::function<bool()> _answer;
};

TEST(BackKeyHandler, TopIsAskedFirstAndARefusalStaysOnTop) {
    BackKeyHandler h;
    Key screen([] { return true; });
    Key stubborn([] { return false; });
    h.onEventDidPressBackKey();  // empty: nothing
    h.pushListener(&screen);
    h.pushListener(&stubborn);
    h.pushListener(&screen);  // moved to the top, not listed twice
    EXPECT_EQ(2u, h.size());
    EXPECT_EQ(&screen, h.top());
    // screen answers true and leaves. stubborn gets the next two presses, answers false to both
    // and is still there.
    h.onEventDidPressBackKey();
    EXPECT_EQ(1, screen.asked);
    EXPECT_EQ(&stubborn, h.top());
    h.onEventDidPressBackKey();
    h.onEventDidPressBackKey();
    EXPECT_EQ(2, stubborn.asked);
    EXPECT_EQ(&stubborn, h.top());
    EXPECT_EQ(1u, h.size());
    h.removeListener(&screen);  // absent: nothing
    EXPECT_EQ(1u, h.size());
}

TEST(BackKeyHandler, ListenerThatLeavesWhileAnsweringIsNotPushedBack) {
    BackKeyHandler h;
    Key* leaving = nullptr;
    Key other([] { return true; });
    // The lambda captures leaving by reference, so it sees the address assigned below, after self
    // has been built. The false answer would normally keep the listener, but it has just removed
    // itself.
    Key self([&] {
        h.removeListener(leaving);
        return false;
    });
    leaving = &self;
    h.pushListener(&other);
    h.pushListener(&self);
    h.onEventDidPressBackKey();
    EXPECT_EQ(1u, h.size());
    EXPECT_EQ(&other, h.top());
}

// An overlay child that records the touches it is offered.
class Probe : public eng::Plane, public OverlayLayerTouchListener {
public:
    // The log belongs to the test and must live as long as touches can reach the probe. Probes
    // that share one log show the order of calls between them.
    static Probe* create(std::string name, int order, bool takes, std::vector<std::string>* log) {
        Probe* p = eng::make<Probe>();
        p->_name = std::move(name);
        p->_order = order;
        p->_takes = takes;
        p->_log = log;
        return p;
    }
    bool overlayTouchBegan(eng::Pointer*, eng::PointerEvent*) override {
        _log->push_back(_name + " began");
        // Runs after the entry is logged and before the answer is given, so a test can change the
        // overlay in the middle of a touch.
        if (onBegan) {
            onBegan();
        }
        return _takes;
    }
    void overlayTouchEnded(eng::Pointer*, eng::PointerEvent*) override { _log->push_back(_name + " ended"); }
    int overlayTouchOrder() override { return _order; }
    std::function<void()> onBegan;

private:
    std::string _name;
    int _order = 0;
    bool _takes = false;
    std::vector<std::string>* _log = nullptr;
};

using OverlayTest = FrameUiTest;

// 2147483647 is the highest int, so nothing can rank above the two probes that use it. The order
// is dialog, loading, late, low. Asking stops at the first taker, but the end of the touch goes to
// all four in that order, even to those not asked at its start.
TEST_F(OverlayTest, HigherOrderFirstAndNewestFirstAmongEquals) {
    std::vector<std::string> log;
    OverlayLayer* overlay = OverlayLayer::sharedInstance();
    overlay->addChild(Probe::create("low", 0, false, &log));
    overlay->addChild(Probe::create("loading", 2147483647, false, &log));
    overlay->addChild(Probe::create("dialog", 2147483647, true, &log));
    overlay->addChild(Probe::create("late", 0, false, &log));
    _loop.tap(1, eng::P2(10.f, 10.f));
    // The dialog (newest of the two top orders) takes the touch; the loading layer is never asked.
    EXPECT_EQ((std::vector<std::string>{"dialog began", "dialog ended", "loading ended", "late ended",
                                        "low ended"}),
              log);
}

TEST_F(OverlayTest, UntakenTouchesGoOnAndRemovedListenersAreSkipped) {
    std::vector<std::string> log;
    OverlayLayer* overlay = OverlayLayer::sharedInstance();
    Probe* first = Probe::create("first", 5, false, &log);
    // This probe would take the touch if asked, so a "victim began" in the log or a scene count of
    // 0 would show that its removal was missed.
    Probe* victim = Probe::create("victim", 1, true, &log);
    overlay->addChild(first);
    overlay->addChild(victim);
    first->onBegan = [&] { overlay->removeChild(victim); };  // removes and frees the next one
    int sceneTouches = 0;
    eng::PointerListener* scene = eng::PointerListener::create();
    scene->began = [&](eng::Pointer*, eng::PointerEvent*) {
        ++sceneTouches;
        return true;
    };
    eng::Stage::instance()->input()->attach(scene, _scene);
    _loop.tap(1, eng::P2(10.f, 10.f));
    // No "first ended" follows: the overlay took nothing, so the end of the touch is not passed to
    // its listeners, unlike in the test above.
    EXPECT_EQ((std::vector<std::string>{"first began"}), log);
    EXPECT_EQ(1, sceneTouches);
    EXPECT_EQ(1u, overlay->touchListeners().size());
    // The listener's lambda refers to a local counter, so it must be detached before the test
    // returns.
    eng::Stage::instance()->input()->detach(scene);
}

}  // namespace
