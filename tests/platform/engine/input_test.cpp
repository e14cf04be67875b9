/*
 * Checks how touches travel through the input router to listeners: who hears them first, who can
 * stop them, and what happens when listeners or nodes change during a dispatch. The fixture's
 * listeners write their name and phase to a shared log, so a test sets up nodes, attaches
 * listeners, simulates touches and compares the log. The answer a listener gives when a touch
 * begins decides whether it gets the rest of that gesture, and swallowing decides whether a
 * claimed touch goes on to the listeners behind it.
 */
#include "engine/GraphNode.h"
#include "engine/InputRouter.h"
#include "engine/PointerGroupListener.h"
#include "engine/PointerListener.h"
#include "engine/TileFadeTransition.h"
#include "engine/testing/Loop.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace eng;

namespace {

using Log = std::vector<std::string>;

// Member order matters: the scene's initialiser calls the loop, so the loop must be declared
// first, and the log comes before both so that it outlives the callbacks that write to it.
struct InputFixture : ::testing::Test {
    Log log;
    test::Loop loop;
    SceneRoot* scene = loop.start();

    // A listener that logs its phases and claims when `claim` says so.
    PointerListener* listener(const std::string& name, bool claim, bool swallow) {
        PointerListener* l = PointerListener::create();
        l->setSwallow(swallow);
        // Answering false gives up the gesture: this listener then hears nothing more of the
        // touch, neither moves nor its end.
        l->began = [this, name, claim](Pointer*, PointerEvent*) {
            log.push_back(name + ".began");
            return claim;
        };
        l->moved = [this, name](Pointer*, PointerEvent*) { log.push_back(name + ".moved"); };
        l->ended = [this, name](Pointer*, PointerEvent*) { log.push_back(name + ".ended"); };
        l->cancelled = [this, name](Pointer*, PointerEvent*) { log.push_back(name + ".cancelled"); };
        return l;
    }
    GraphNode* child(GraphNode* parent, int z) {
        GraphNode* n = GraphNode::create();
        parent->addChild(n, z);
        return n;
    }
    InputRouter* input() { return loop.stage()->input(); }
};

}  // namespace

TEST_F(InputFixture, SceneGraphOrderIsTopmostFirstWithFixedPrioritiesAround) {
    GraphNode* home = child(scene, 0);
    GraphNode* world = child(home, -2);  // drawn below its parent
    GraphNode* menu = child(home, 0);    // drawn above its parent
    GraphNode* dialog = child(scene, INT_MAX);
    input()->attach(listener("world", false, false), world);
    input()->attach(listener("home", false, false), home);
    input()->attach(listener("menu", false, false), menu);
    input()->attach(listener("dialog", false, false), dialog);
    input()->attachFixed(listener("fixed5", false, false), 5);
    input()->attachFixed(listener("overlay", false, false), INT_MIN);
    loop.down(0, P2(1, 1));
    // Nobody claims, so the touch passes through the whole order. The nodes were attached from
    // back to front, yet the dialog comes first and the world last among them: drawing order
    // counts, not the order of attaching. The fixed priority INT_MIN goes before the scene and 5
    // after it.
    EXPECT_EQ(log, (Log{"overlay.began", "dialog.began", "menu.began", "home.began", "world.began",
                        "fixed5.began"}));
}

TEST_F(InputFixture, SwallowingStopsOnlyClaimedTouches) {
    GraphNode* top = child(scene, 1);
    GraphNode* bottom = child(scene, 0);
    // Swallows but answers false: the touch goes on (a home listener that declines).
    input()->attach(listener("decliner", false, true), top);
    input()->attach(listener("bottom", true, false), bottom);
    loop.tap(0, P2(5, 5));
    EXPECT_EQ(log, (Log{"decliner.began", "bottom.began", "bottom.ended"}));

    log.clear();
    // This one both claims and swallows, so the decliner and the bottom listener do not even hear
    // the second touch begin.
    input()->attachFixed(listener("overlay", true, true), INT_MIN);
    loop.down(1, P2(5, 5));
    loop.move(1, P2(6, 6));
    loop.up(1, P2(6, 6));
    EXPECT_EQ(log, (Log{"overlay.began", "overlay.moved", "overlay.ended"}));
}

TEST_F(InputFixture, NonSwallowingClaimantsAllGetTheGesture) {
    GraphNode* scroll = child(scene, 1);
    GraphNode* selector = child(scene, 0);
    input()->attach(listener("scroll", true, false), scroll);
    input()->attach(listener("selector", true, false), selector);
    loop.down(0, P2(1, 1));
    loop.cancel(0, P2(1, 1));
    EXPECT_EQ(log, (Log{"scroll.began", "selector.began", "scroll.cancelled", "selector.cancelled"}));
    // Cancelling ends the touch for the router too, not just for the two claimants.
    EXPECT_EQ(input()->activeTouches(), 0u);
}

TEST_F(InputFixture, ListenersOfNodesNotRunningOrHiddenArePaused) {
    GraphNode* n = child(scene, 0);
    input()->attach(listener("n", true, true), n);
    // Our own reference keeps the node alive while it has no parent; the release at the end
    // balances it.
    n->retain();
    // Without cleanup the listener stays attached and only pauses, which is why it works again
    // later without a second attach.
    n->removeFromParent(false);
    loop.tap(0, P2(1, 1));
    EXPECT_TRUE(log.empty());
    scene->addChild(n);
    n->setVisible(false);
    loop.tap(0, P2(1, 1));
    EXPECT_TRUE(log.empty());
    n->setVisible(true);
    loop.tap(0, P2(1, 1));
    EXPECT_EQ(log, (Log{"n.began", "n.ended"}));
    n->release();
}

TEST_F(InputFixture, TouchObjectIsTheSameForTheWholeGesture) {
    GraphNode* n = child(scene, 0);
    PointerListener* l = PointerListener::create();
    Pointer* seen = nullptr;
    P2 start, prev;
    l->began = [&](Pointer* p, PointerEvent*) {
        seen = p;
        return true;
    };
    l->moved = [&](Pointer* p, PointerEvent*) {
        EXPECT_EQ(p, seen);
        start = p->start();
        prev = p->previous();
    };
    input()->attach(l, n);
    loop.down(3, P2(10, 10));
    loop.move(3, P2(20, 15));
    loop.move(3, P2(30, 20));
    // After going from (10, 10) over (20, 15) to (30, 20), the start is unchanged, the previous
    // point is the one before last, and the delta is their difference, (10, 5).
    EXPECT_EQ(start, P2(10, 10));
    EXPECT_EQ(prev, P2(20, 15));
    // Read before the touch goes up, while the gesture that the object belongs to is still
    // running.
    EXPECT_EQ(seen->delta(), P2(10, 5));
    loop.up(3, P2(30, 20));
}

TEST_F(InputFixture, AddingAndRemovingDuringDispatchIsSafe) {
    GraphNode* a = child(scene, 2);
    GraphNode* b = child(scene, 1);
    PointerListener* la = listener("a", false, false);
    PointerListener* lb = listener("b", true, true);
    // a's began removes b's listener and node and adds a new listener; neither b nor the new one hear it.
    la->began = [&](Pointer*, PointerEvent*) {
        log.push_back("a.began");
        input()->detach(lb);
        b->removeFromParent();
        input()->attach(listener("late", true, true), a);
        return false;
    };
    input()->attach(la, a);
    input()->attach(lb, b);
    loop.down(0, P2(1, 1));
    EXPECT_EQ(log, (Log{"a.began"}));
    // Nobody hears this: a declined the touch, and the new listener was not there when it began.
    loop.up(0, P2(1, 1));
    log.clear();
    loop.tap(1, P2(1, 1));
    // The newer listener on the same node is asked first and swallows the tap, so a's callback,
    // which would attach yet another listener, does not run again.
    EXPECT_EQ(log, (Log{"late.began", "late.ended"}));
}

TEST_F(InputFixture, ListenerRemovingItsNodeInItsOwnCallback) {
    GraphNode* dialog = child(scene, 0);
    PointerListener* l = listener("dialog", true, true);
    l->ended = [&](Pointer*, PointerEvent*) {
        dialog->removeFromParent();  // drops the node's last reference and detaches this very listener
        log.push_back("dialog.ended@" +
                      std::to_string(dialog->childCount()));  // the node lives until we return
    };
    input()->attach(l, dialog);
    loop.frames(1);  // the pool lets go: only the scene holds the dialog
    loop.tap(0, P2(1, 1));
    EXPECT_EQ(log, (Log{"dialog.began", "dialog.ended@0"}));
    EXPECT_EQ(scene->childCount(), 0u);
    loop.tap(0, P2(1, 1));
    // The second tap finds no listener, as it went away with the node, so the log keeps its two
    // entries.
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(InputFixture, MultiTouchGetsOnlyUnswallowedTouchesAfterSingleListeners) {
    GraphNode* canvas = child(scene, 0);
    input()->attach(listener("canvas", true, false), canvas);
    PointerGroupListener* g = PointerGroupListener::create();
    std::vector<size_t> sizes;
    g->began = [&](const std::vector<Pointer*>& ps, PointerEvent*) {
        log.push_back("group.began");
        sizes.push_back(ps.size());
    };
    g->moved = [&](const std::vector<Pointer*>& ps, PointerEvent*) { sizes.push_back(ps.size()); };
    input()->attach(g, canvas);
    // Two touches in one event: the single listener is called once for each, the group listener
    // once with both, which gives the sizes 2 and 2.
    input()->inject(PointerEvent::Phase::Began, {{0, P2(1, 1)}, {1, P2(5, 5)}});
    input()->inject(PointerEvent::Phase::Moved, {{0, P2(2, 2)}, {1, P2(6, 6)}});
    loop.frames(1);
    EXPECT_EQ(log, (Log{"canvas.began", "canvas.began", "group.began", "canvas.moved", "canvas.moved"}));
    EXPECT_EQ(sizes, (std::vector<size_t>{2, 2}));

    // A swallowing dimmer above blocks the canvas gestures.
    log.clear();
    sizes.clear();
    // Ends the first gesture before the dimmer appears, so that the next touch is a new one that
    // the dimmer can claim from its start.
    input()->inject(PointerEvent::Phase::Ended, {{0, P2(2, 2)}, {1, P2(6, 6)}});
    GraphNode* dimmer = child(scene, 10);
    input()->attach(listener("dimmer", true, true), dimmer);
    loop.down(2, P2(1, 1));
    EXPECT_EQ(log.back(), "dimmer.began");
    EXPECT_TRUE(sizes.empty());
}

TEST_F(InputFixture, SceneListenersHearNothingWhileATransitionRuns) {
    SceneRoot* next = SceneRoot::create();
    GraphNode* n = child(next, 0);
    input()->attach(listener("next", true, true), n);
    input()->attachFixed(listener("overlay", false, false), INT_MIN);
    loop.stage()->push(TileFadeTransition::create(0.5f, next));
    loop.frames(1);
    loop.tap(0, P2(1, 1));
    // Only the fixed listener hears the tap, and as it does not claim it there is no "ended"
    // either.
    EXPECT_EQ(log, (Log{"overlay.began"}));
    // Together with the frame already run this passes the transition's half second, so the new
    // scene's listeners are live again.
    loop.seconds(0.5);
    log.clear();
    loop.tap(0, P2(1, 1));
    EXPECT_EQ(log, (Log{"overlay.began", "next.began", "next.ended"}));
}
