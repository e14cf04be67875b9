/*
 * Exercises a scrolling view: its offset range, dragging, gliding, bouncing, animated moves,
 * clipping and content replacement. The offset is the content's position inside the view, so with
 * a 200-high view over a 600-high column it runs from -400, showing the top, to 0, showing the
 * bottom. Touches go through the stage's input router, and time moves only when a test steps
 * frames. Motion after a release therefore shows up only once frames are advanced.
 */
#include "engine/RenderQueue.h"
#include "engine/controls/ScrollPane.h"
#include "engine/controls/ScrollPaneListener.h"

#include "StageFixture.h"

namespace controls_test {
namespace {

using eng::GraphNode;
using eng::P2;
using eng::ScrollPane;
using eng::Sz;

struct CountingListener : eng::ScrollPaneListener {
    int scrolls = 0;
    void didScroll(ScrollPane*) override { ++scrolls; }
};

// A 200 x 200 view at (100, 100) over a 200 x 600 column, scrolled to its top.
class ScrollPaneTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        // Attached to the scene beneath the pane, this counts the touches that get past it.
        listenBelow();
        GraphNode* column = GraphNode::create();
        column->setContentSize(Sz(200, 600));
        pane = ScrollPane::create(Sz(200, 200), column);
        pane->setPosition(P2(100, 100));
        pane->setListener(&listener);
        scene->addChild(pane);
        pane->setOffset(P2(0, -400));
    }

    // Moves in equal steps, the last landing exactly on toY. With the default single step the
    // whole distance is one move; more steps give the pane several movements to follow before
    // release.
    void drag(float fromY, float toY, int steps = 1) {
        touch(Phase::Began, 150, fromY);
        for (int i = 1; i <= steps; ++i) {
            touch(Phase::Moved, 150, fromY + (toY - fromY) * i / steps);
        }
        touch(Phase::Ended, 150, toY);
    }

    ScrollPane* pane = nullptr;
    CountingListener listener;
};

TEST_F(ScrollPaneTest, RangeAndProgrammaticOffsets) {
    // The lower end is the view height minus the content height, 200 - 600 = -400. The widths
    // match, so x has no room to move.
    EXPECT_EQ(pane->minOffset(), P2(0, -400));
    EXPECT_EQ(pane->maxOffset(), P2(0, 0));
    pane->setOffset(P2(0, 50));  // outside the range: taken as given
    EXPECT_EQ(pane->offset(), P2(0, 50));
    EXPECT_EQ(pane->content()->position(), P2(0, 50));
    EXPECT_GT(listener.scrolls, 0);
}

TEST_F(ScrollPaneTest, ClaimsTouchesInsideWithoutSwallowing) {
    touch(Phase::Began, 150, 150);
    EXPECT_TRUE(pane->dragging());
    EXPECT_EQ(belowBegan, 1) << "an ancestor still hears the touch";
    touch(Phase::Ended, 150, 150);

    touch(Phase::Began, 50, 50);  // outside the view
    EXPECT_FALSE(pane->dragging());
    EXPECT_EQ(belowBegan, 2);
    touch(Phase::Ended, 50, 50);

    pane->setVisible(false);
    touch(Phase::Began, 150, 150);
    EXPECT_FALSE(pane->dragging());
    touch(Phase::Ended, 150, 150);
}

TEST_F(ScrollPaneTest, DragFollowsTheFingerAlongItsAxisOnly) {
    touch(Phase::Began, 150, 150);
    touch(Phase::Moved, 170, 180);
    // The finger moves 20 right and 30 up; only the vertical part counts, giving -400 + 30 = -370.
    EXPECT_EQ(pane->offset(), P2(0, -370));
    touch(Phase::Cancelled, 170, 180);
    EXPECT_FALSE(pane->dragging());
}

TEST_F(ScrollPaneTest, WithoutBounceTheOffsetStaysInRange) {
    pane->setBounce(false);
    drag(150, 100);  // pulls the top further down: already at the minimum
    EXPECT_EQ(pane->offset(), P2(0, -400));
    // Three moves of 60 bring the offset from -400 to -220, and the glide has to cover the rest
    // and stop at 0.
    drag(110, 290, 3);  // fast upward fling ends at the maximum
    advance(3.f);
    EXPECT_EQ(pane->offset(), P2(0, 0));
    EXPECT_FALSE(pane->gliding());
}

TEST_F(ScrollPaneTest, BounceSpringsBackIntoRange) {
    drag(150, 120);
    // With bounce on, the drag may pull the offset past the end of the range; only the frames
    // stepped next bring it back.
    EXPECT_LT(pane->offset().y, -400.f);
    advance(3.f);
    EXPECT_FLOAT_EQ(pane->offset().y, -400.f);
}

TEST_F(ScrollPaneTest, GlidesAfterAFlingAndStopGlideHalts) {
    drag(110, 170, 3);  // 20 units per move
    // Taken right after release, so the later comparison sees only movement made by the glide and
    // not by the drag.
    float released = pane->offset().y;
    frame();
    frame();
    EXPECT_GT(pane->offset().y, released);
    EXPECT_TRUE(pane->gliding());
    pane->stopGlide();
    float stopped = pane->offset().y;
    advance(1.f);
    EXPECT_EQ(pane->offset().y, stopped);
}

TEST_F(ScrollPaneTest, AnimatedOffsetArrivesAfterItsDuration) {
    // The listener is already attached when SetUp sets the offset, so the test compares against a
    // starting count instead of zero.
    int before = listener.scrolls;
    pane->setOffsetOver(P2(0, -100), 0.5f);
    EXPECT_EQ(pane->offset(), P2(0, -400)) << "nothing moves before the next frame";
    // Three frames of 0.1 s fall short of the 0.5 s duration, so the offset is still between its
    // ends. The next three pass it, and the offset must then equal the target exactly.
    advance(0.3f);
    EXPECT_GT(pane->offset().y, -400.f);
    EXPECT_LT(pane->offset().y, -100.f);
    advance(0.3f);
    EXPECT_EQ(pane->offset(), P2(0, -100));
    EXPECT_GE(listener.scrolls - before, 3);
}

TEST_F(ScrollPaneTest, PointerDisabledStillAcceptsForwardedTouches) {
    pane->setPointerEnabled(false);
    touch(Phase::Began, 150, 150);
    EXPECT_FALSE(pane->dragging());
    touch(Phase::Ended, 150, 150);

    // The handlers are called directly, bypassing the router, as a node forwarding its own touches
    // would. Turning the pointer off stops the pane from claiming routed touches but not from
    // handling these: 25 units up gives -375.
    eng::Pointer* p = eng::Pointer::create(3, P2(150, 150));
    eng::PointerEvent ev(Phase::Began);
    ASSERT_TRUE(pane->pointerBegan(p, &ev));
    p->moveTo(P2(150, 175));
    pane->pointerMoved(p, &ev);
    pane->pointerEnded(p, &ev);
    pane->stopGlide();
    EXPECT_EQ(pane->offset(), P2(0, -375));
}

TEST_F(ScrollPaneTest, ClipsItsContentToTheView) {
    // Records each clip box and tracks open clips, so a push without a matching pop leaves the
    // counter above zero.
    struct ClipLog : eng::RenderQueue {
        std::vector<eng::Box> clips;
        int open = 0;
        void pushClip(const eng::Box& r) override {
            clips.push_back(r);
            ++open;
        }
        void popClip() override { --open; }
    };
    ClipLog log;
    pane->setScale(2.f);
    // With a zero anchor the lower-left corner stays at the pane's position while it scales, so
    // the expected clip starts at (100, 100) and measures 400 each way.
    pane->setAnchor(P2(0, 0));
    scene->visit(log, eng::Xform());
    ASSERT_EQ(log.clips.size(), 1u);
    EXPECT_EQ(log.clips[0], eng::Box(100, 100, 400, 400));
    EXPECT_EQ(log.open, 0);

    pane->setClipping(false);
    scene->visit(log, eng::Xform());
    EXPECT_EQ(log.clips.size(), 1u);
}

TEST_F(ScrollPaneTest, ReplacedContentStartsAtTheOrigin) {
    GraphNode* fresh = GraphNode::create();
    fresh->setContentSize(Sz(100, 100));
    GraphNode* old = pane->content();
    // Keeps the old content alive after the pane lets go of it, so its parent can still be
    // checked; the release at the end balances this.
    old->retain();
    pane->setContent(fresh);
    EXPECT_EQ(old->parent(), nullptr);
    EXPECT_EQ(fresh->parent(), pane);
    EXPECT_EQ(pane->offset(), P2(0, 0));
    // For content smaller than the view, 200 - 100 = 100 is the upper end of the range, not the
    // lower.
    EXPECT_EQ(pane->maxOffset(), P2(100, 100));
    old->release();
}

}  // namespace
}  // namespace controls_test
