/*
 * Checks the scene graph's base node: reference counts, transforms, child order, lifecycle
 * callbacks, opacity and timers. Every test builds a test::Loop, which steps frames, and calls
 * start() on it where nodes have to run inside a scene. A node fresh from create() is held only by
 * the current thread's release pool, and that pool drains after a frame. A test must therefore
 * attach, retain or wrap in a Ptr whatever it touches after stepping frames, while tests that step
 * none can use raw pointers throughout.
 */
#include "engine/GraphNode.h"
#include "engine/Plane.h"
#include "engine/Ptr.h"
#include "engine/ReleasePool.h"
#include "engine/testing/Loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace eng;

namespace {

// Appends each lifecycle callback to a shared log, under the node's name. The overrides call the
// base first, and the base passes the call on to the children, so a child's entry lands before its
// parent's.
struct Probe : GraphNode {
    static Probe* create(std::vector<std::string>* log, std::string name) {
        Probe* p = make<Probe>();
        p->log = log;
        p->setName(name);
        return p;
    }
    void onEnter() override {
        GraphNode::onEnter();
        log->push_back(name() + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        GraphNode::onEnterTransitionDidFinish();
        log->push_back(name() + ".enterDone");
    }
    void onExitTransitionDidStart() override {
        GraphNode::onExitTransitionDidStart();
        log->push_back(name() + ".exitStart");
    }
    void onExit() override {
        GraphNode::onExit();
        log->push_back(name() + ".exit");
    }
    // Borrowed, and dereferenced by the callbacks without a check: it must be set before the node
    // enters a scene and outlive the last callback.
    std::vector<std::string>* log = nullptr;
};

void expectNear(P2 a, P2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

}  // namespace

TEST(Counted, CreateAutoreleasesAndPoolFreesUnlessRetained) {
    test::Loop loop;
    GraphNode* kept = GraphNode::create();
    GraphNode* dropped = GraphNode::create();
    EXPECT_EQ(kept->refs(), 1u);
    EXPECT_TRUE(ReleasePool::current().contains(dropped));
    // Two references now, the pool's and this one; the drain takes the pool's back and leaves 1.
    // The dropped node had only the pool's, so its pointer is dead after the frame.
    kept->retain();
    loop.frames(1);  // the pool drains after the frame
    EXPECT_EQ(kept->refs(), 1u);
    kept->release();

    // make() runs init() and hands back null when it returns false, so no half-built node gets
    // out.
    struct Failing : GraphNode {
        bool init() override { return false; }
    };
    EXPECT_EQ(make<Failing>(), nullptr);
}

TEST(Counted, PtrRetainsAndReleases) {
    test::Loop loop;
    Ptr<GraphNode> a = GraphNode::create();
    // One reference belongs to the pool and one to the Ptr.
    EXPECT_EQ(a->refs(), 2u);
    {
        Ptr<GraphNode> b = a;
        EXPECT_EQ(a->refs(), 3u);
    }
    ReleasePool::current().drain();
    EXPECT_EQ(a->refs(), 1u);
}

TEST(Counted, WorkerThreadPoolIsSeparate) {
    test::Loop loop;
    GraphNode* made = nullptr;
    // The retain has to happen on the worker, since the node would otherwise die with that
    // thread's pool. Joining before made is read keeps the two threads from racing on it.
    std::thread([&] {
        made = GraphNode::create();
        made->retain();  // the worker's pool drains when the thread ends
        EXPECT_TRUE(ReleasePool::current().contains(made));
    }).join();
    EXPECT_FALSE(ReleasePool::current().contains(made));
    EXPECT_EQ(made->refs(), 1u);
    made->release();
}

TEST(GraphNode, TransformsWithRotationScaleAndAnchor) {
    test::Loop loop;
    SceneRoot* scene = loop.start();
    GraphNode* parent = GraphNode::create();
    parent->setContentSize(Sz(200, 100));
    parent->setAnchor(P2(0.5f, 0.5f));
    parent->setPosition(P2(300, 200));
    parent->setRotation(90);  // clockwise
    parent->setScale(2.f, 1.f);
    scene->addChild(parent);

    // Anchor (centre) lands on the position.
    expectNear(parent->toWorld(P2(100, 50)), P2(300, 200));
    // +x in node space: scaled by 2, then turned clockwise: points down.
    expectNear(parent->toWorld(P2(110, 50)), P2(300, 180));
    // +y in node space turned clockwise points right.
    expectNear(parent->toWorld(P2(100, 60)), P2(310, 200));
    // The point lies 10 right and 20 below the position. Undoing the turn makes that 20 along x
    // and 10 along y, and undoing the scale halves the 20: (100 + 10, 50 + 10).
    expectNear(parent->fromWorld(P2(310, 180)), P2(110, 60));
    expectNear(parent->toWorldAR(P2(0, 0)), P2(300, 200));
    expectNear(parent->fromWorldAR(P2(300, 200)), P2(0, 0));

    GraphNode* child = GraphNode::create();
    child->setContentSize(Sz(10, 10));
    child->setPosition(P2(10, 0));
    parent->addChild(child);
    // Parent point (10,0) is (-90,-50) from the anchor. Scaling makes that (-180,-50), and the
    // clockwise turn maps it to 50 left and 180 up, so w is (250,380).
    P2 w = child->toWorld(P2(0, 0));
    expectNear(child->fromWorld(w), P2(0, 0));
    // Anchor (0,0) honoured: the child's corner is node point (10,0) of its parent.
    expectNear(w, parent->toWorld(P2(10, 0)));

    // Bounding box in parent space: 200x100 scaled (2,1) and turned 90 degrees is 100 wide, 400 tall.
    Box b = parent->bounds();
    EXPECT_NEAR(b.size.w, 100.f, 1e-3f);
    EXPECT_NEAR(b.size.h, 400.f, 1e-3f);
    EXPECT_NEAR(b.midX(), 300.f, 1e-3f);
    EXPECT_NEAR(b.midY(), 200.f, 1e-3f);
}

TEST(GraphNode, PlanesIgnoreTheirAnchorUntilToldOtherwise) {
    test::Loop loop;
    Plane* plane = Plane::create();
    EXPECT_TRUE(plane->anchorIgnored());
    EXPECT_EQ(plane->contentSize(), Sz(1024, 768));
    plane->setPosition(P2(10, 20));
    // The centre stays at 10 + 512 = 522 across while the half width shrinks to 256, which moves
    // the corner to 266. Upwards it is 20 + 384 - 192 = 212.
    plane->setScale(0.5f);
    // Scale happens around the anchor (centre); the unscaled corner sits at the position.
    expectNear(plane->toWorld(P2(0, 0)), P2(10 + 256, 20 + 192));
    plane->setAnchorIgnored(false);
    expectNear(plane->toWorld(P2(512, 384)), P2(10, 20));
}

TEST(GraphNode, DrawOrderIsZThenArrival) {
    test::Loop loop;
    GraphNode* root = GraphNode::create();
    std::vector<GraphNode*> made;
    // Tags equal the index of arrival, so nodes 1 and 4 share z -1 and nodes 0 and 3 share z 0;
    // these ties are settled by arrival.
    const int zs[] = {0, -1, 2, 0, -1};
    for (int i = 0; i < 5; ++i) {
        GraphNode* n = GraphNode::create();
        n->setTag(i);
        root->addChild(n, zs[i]);
        made.push_back(n);
    }
    std::vector<int> tags;
    for (GraphNode* c : root->children()) {
        tags.push_back(c->tag());
    }
    EXPECT_EQ(tags, (std::vector<int>{1, 4, 0, 3, 2}));
    EXPECT_LT(made[0]->arrival(), made[3]->arrival());
    root->reorderChild(made[0], 0);  // moved to the end of its z
    tags.clear();
    for (GraphNode* c : root->children()) {
        tags.push_back(c->tag());
    }
    EXPECT_EQ(tags, (std::vector<int>{1, 4, 3, 0, 2}));
    EXPECT_EQ(root->childByTag(3), made[3]);
    root->removeChildByTag(3);
    EXPECT_EQ(root->childByTag(3), nullptr);
    EXPECT_EQ(root->childCount(), 4u);
}

TEST(GraphNode, LifecycleFollowsTheRunningScene) {
    std::vector<std::string> log;  // outlives the loop, whose teardown still reaches the probes
    test::Loop loop;
    SceneRoot* scene = loop.start();
    Probe* a = Probe::create(&log, "a");
    Probe* b = Probe::create(&log, "b");
    a->addChild(b);
    EXPECT_TRUE(log.empty());
    // Until now a and b hung together outside a scene without any callback. Attaching a enters the
    // whole subtree first, and only then come the enterDone calls.
    scene->addChild(a);
    EXPECT_EQ(log, (std::vector<std::string>{"b.enter", "a.enter", "b.enterDone", "a.enterDone"}));
    EXPECT_TRUE(b->running());
    log.clear();
    a->retain();
    a->removeFromParent(false);
    EXPECT_EQ(log, (std::vector<std::string>{"b.exitStart", "a.exitStart", "b.exit", "a.exit"}));
    EXPECT_FALSE(b->running());
    a->release();
}

TEST(GraphNode, RejectsAddingANodeTwiceOrIntoItself) {
    test::Loop loop;
    GraphNode* a = GraphNode::create();
    GraphNode* b = GraphNode::create();
    GraphNode* c = GraphNode::create();
    a->addChild(b);
    c->addChild(b);  // already has a parent
    EXPECT_EQ(b->parent(), a);
    // a is already the parent of b, so the call is refused and a stays without a parent.
    b->addChild(a);  // would make a cycle
    EXPECT_EQ(a->parent(), nullptr);
    a->addChild(nullptr);
    EXPECT_EQ(a->childCount(), 1u);
}

TEST(GraphNode, OpacityCascadesOnlyWhenAsked) {
    test::Loop loop;
    GraphNode* tip = GraphNode::create();
    GraphNode* kid = GraphNode::create();
    tip->addChild(kid);
    tip->setOpacity(128);
    EXPECT_EQ(kid->displayedOpacity(), 255);
    // Switching the cascade on updates the children at once, without another setOpacity().
    tip->setOpacityCascades(true);
    EXPECT_EQ(kid->displayedOpacity(), 128);
    kid->setOpacity(128);
    EXPECT_EQ(kid->opacity(), 128);
    // 128 * 128 / 255 is 64.25, shown as 64; the node's own opacity stays 128.
    EXPECT_EQ(kid->displayedOpacity(), 64);
}

TEST(GraphNode, RemovalWithoutCleanupKeepsMotionsAndTimers) {
    test::Loop loop;
    SceneRoot* scene = loop.start();
    GraphNode* n = GraphNode::create();
    scene->addChild(n);
    int ticks = 0;
    n->every([&](float) { ++ticks; }, "count", 0.f);
    loop.frames(2);
    EXPECT_EQ(ticks, 2);

    // The test's own reference carries n through both removals, when no parent holds it.
    n->retain();
    n->removeFromParent(false);
    loop.frames(2);
    EXPECT_EQ(ticks, 2);  // paused while not running
    scene->addChild(n);
    loop.frames(1);
    EXPECT_EQ(ticks, 3);  // resumed on enter

    // With cleanup the timer is cancelled instead of paused, so entering the scene again has
    // nothing to resume.
    n->removeFromParent(true);
    scene->addChild(n);
    loop.frames(2);
    EXPECT_EQ(ticks, 3);  // cleanup cancelled it
    EXPECT_FALSE(n->scheduled("count"));
    n->release();
}

TEST(GraphNode, UserObjectIsRetained) {
    test::Loop loop;
    GraphNode* n = GraphNode::create();
    GraphNode* holder = GraphNode::create();
    n->setUserObject(holder);
    EXPECT_EQ(holder->refs(), 2u);
    n->setUserObject(nullptr);
    EXPECT_EQ(holder->refs(), 1u);
}

namespace {
struct SelfRemover : GraphNode {
    static SelfRemover* create() { return make<SelfRemover>(); }
    void tick(float) override {
        removeFromParent();  // drops the last reference
        ticks++;             // still safe: the node outlives its own tick
    }
    int ticks = 0;
};
}  // namespace

TEST(GraphNode, NodeMayDropItsLastReferenceInsideItsOwnCallbacks) {
    test::Loop loop;
    SceneRoot* scene = loop.start();
    SelfRemover* ticker = SelfRemover::create();
    scene->addChild(ticker);
    GraphNode* timed = GraphNode::create();
    scene->addChild(timed);
    loop.frames(1);  // the pool lets go: only the scene holds them now
    // Scheduling waits until the pool has drained; with the pool's reference still there, the
    // removal inside tick() would not be the last release.
    ticker->scheduleTick();
    int fired = 0;
    // fired is raised after the removal through the lambda's own captures, so the closure too must
    // survive until the call returns.
    timed->once(
        [timed, &fired](float) {
            timed->removeFromParent();
            ++fired;
        },
        "Splash::dismiss", 0.f);
    loop.frames(3);
    EXPECT_EQ(scene->childCount(), 0u);
    EXPECT_EQ(fired, 1);
}

namespace {
struct Cleaner : GraphNode {
    static Cleaner* create() { return make<Cleaner>(); }
    void cleanCache(float) { ++runs; }
    int runs = 0;
};
}  // namespace

TEST(GraphNode, MemberScheduleWaitsForTheNodeToRun) {
    test::Loop loop;
    SceneRoot* scene = loop.start();
    Ptr<Cleaner> c = Cleaner::create();
    // The cast turns a pointer to a Cleaner method into the handler type every() takes. The same
    // value later identifies the timer in scheduled() and cancel().
    auto h = static_cast<TickHandler>(&Cleaner::cleanCache);
    c->every(h, 10.f);
    loop.seconds(20);
    EXPECT_EQ(c->runs, 0);  // not running yet
    scene->addChild(c.get());
    loop.seconds(20);
    // Only the 20 seconds spent in the scene count: 20 / 10 gives two runs.
    EXPECT_EQ(c->runs, 2);
    EXPECT_TRUE(c->scheduled(h));
    c->cancel(h);
    EXPECT_FALSE(c->scheduled(h));
}
