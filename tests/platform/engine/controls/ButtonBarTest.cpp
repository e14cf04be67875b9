/*
 * Drives a button bar with simulated touches and checks which item reacts, what it shows, and
 * which touches pass through to whatever lies below. The fixture puts two items on a bar in a
 * scene and counts their activations, while a listener below counts the touches that the bar did
 * not claim. Later tests cover cooldown, removing and adding the bar again, callbacks, layout, and
 * items made of text or of several states.
 */
#include "engine/controls/ButtonBar.h"
#include "engine/controls/ImageBarItem.h"
#include "engine/controls/SwitchBarItem.h"
#include "engine/controls/TextBarItem.h"

#include "StageFixture.h"

#include <string>
#include <vector>

namespace controls_test {
namespace {

using eng::BarItem;
using eng::ButtonBar;
using eng::GraphNode;
using eng::ImageBarItem;
using eng::P2;
using eng::Sz;

// A node that has a size and nothing else, which is enough for hit testing and layout.
GraphNode* box(float w, float h) {
    GraphNode* n = GraphNode::create();
    n->setContentSize(Sz(w, h));
    return n;
}

class ButtonBarTest : public StageFixture {
protected:
    // Item a covers x 150 to 250 and b covers 350 to 450, both with y 175 to 225, so (300, 200)
    // falls in the gap between them.
    void SetUp() override {
        StageFixture::SetUp();
        listenBelow();
        // Two 100 x 50 items centred at (200, 200) and (400, 200).
        a = ImageBarItem::create(box(100, 50), box(100, 50), box(100, 50));
        // Given just a normal image, while a has separate ones for pressed and disabled; tests
        // about images therefore use a.
        b = ImageBarItem::create(box(100, 50));
        a->setPosition(P2(200, 200));
        b->setPosition(P2(400, 200));
        a->setAction([this](BarItem*) { ++activatedA; });
        b->setAction([this](BarItem*) { ++activatedB; });
        bar = ButtonBar::create({a, b});
        scene->addChild(bar);
    }

    ButtonBar* bar = nullptr;
    ImageBarItem* a = nullptr;
    ImageBarItem* b = nullptr;
    int activatedA = 0;
    int activatedB = 0;
};

struct Step {
    Phase phase;
    float x, y;
};

// One touch from start to end, with the activations wanted for a and b and the number of touches
// that should reach the listener below.
struct TouchCase {
    const char* name;
    bool disableA;
    bool disableBar;
    std::vector<Step> steps;
    int wantA, wantB, wantBelow;
};

TEST_F(ButtonBarTest, TouchSequences) {
    // An item is activated where the touch ends, not where it begins: sliding from a to b
    // activates b, and coming back to a before letting go still counts. Once the bar has claimed a
    // touch, moving it off the items does not hand it to the listener below.
    const std::vector<TouchCase> cases = {
        {"tap activates", false, false, {{Phase::Began, 200, 200}, {Phase::Ended, 200, 200}}, 1, 0, 0},
        {"tap on the edge hits", false, false, {{Phase::Began, 150, 175}, {Phase::Ended, 150, 175}}, 1, 0, 0},
        {"moved off then ended",
         false,
         false,
         {{Phase::Began, 200, 200}, {Phase::Moved, 200, 300}, {Phase::Ended, 200, 300}},
         0,
         0,
         0},
        {"moved off and back",
         false,
         false,
         {{Phase::Began, 200, 200},
          {Phase::Moved, 200, 300},
          {Phase::Moved, 210, 205},
          {Phase::Ended, 210, 205}},
         1,
         0,
         0},
        {"moved onto the other item",
         false,
         false,
         {{Phase::Began, 200, 200}, {Phase::Moved, 400, 200}, {Phase::Ended, 400, 200}},
         0,
         1,
         0},
        {"cancelled", false, false, {{Phase::Began, 200, 200}, {Phase::Cancelled, 200, 200}}, 0, 0, 0},
        {"missed goes below", false, false, {{Phase::Began, 300, 200}, {Phase::Ended, 300, 200}}, 0, 0, 1},
        {"disabled item lets the touch through",
         true,
         false,
         {{Phase::Began, 200, 200}, {Phase::Ended, 200, 200}},
         0,
         0,
         1},
        {"disabled bar lets the touch through",
         false,
         true,
         {{Phase::Began, 200, 200}, {Phase::Ended, 200, 200}},
         0,
         0,
         1},
    };
    for (const TouchCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The bar is shared by all cases, so the counters and the enabled states are set again for
        // each one.
        activatedA = activatedB = belowBegan = 0;
        a->setEnabled(!c.disableA);
        bar->setEnabled(!c.disableBar);
        for (const Step& s : c.steps) {
            touch(s.phase, s.x, s.y);
        }
        EXPECT_EQ(activatedA, c.wantA);
        EXPECT_EQ(activatedB, c.wantB);
        EXPECT_EQ(belowBegan, c.wantBelow);
        // However the touch went, no item may stay pressed and the bar may not go on tracking, or
        // the next case would start from a wrong state.
        EXPECT_FALSE(a->selected());
        EXPECT_FALSE(b->selected());
        EXPECT_FALSE(bar->tracking());
    }
}

TEST_F(ButtonBarTest, ImagesFollowSelectionAndEnabledState) {
    touch(Phase::Began, 200, 200);
    EXPECT_TRUE(a->selected());
    EXPECT_FALSE(a->normal()->visible());
    EXPECT_TRUE(a->pressed()->visible());
    touch(Phase::Moved, 200, 400);
    EXPECT_FALSE(a->selected());
    EXPECT_TRUE(a->normal()->visible());
    // Ends the touch, so that the disabled state below is checked without one in progress.
    touch(Phase::Cancelled, 200, 400);

    a->setEnabled(false);
    EXPECT_TRUE(a->disabled()->visible());
    EXPECT_FALSE(a->normal()->visible());
}

TEST_F(ButtonBarTest, WaitTimeIgnoresActivationsForWholeSeconds) {
    a->setCooldown(5.f);
    tap(200, 200);
    EXPECT_EQ(activatedA, 1);
    EXPECT_TRUE(a->disabled()->visible());

    // Just short of the 5 seconds that began with the first activation, so the next attempts must
    // still be ignored.
    advance(4.9f);
    tap(200, 200);
    a->activate();  // driven by hand, too
    EXPECT_EQ(activatedA, 1);
    EXPECT_EQ(belowBegan, 1) << "a waiting item does not claim the touch";

    // Completes the wait: 4.9 + 0.1 = 5 seconds.
    advance(0.1f);
    EXPECT_TRUE(a->enabled());
    // The item is enabled again at once, but its image is looked at one frame later.
    frame();
    EXPECT_TRUE(a->normal()->visible());
    tap(200, 200);
    EXPECT_EQ(activatedA, 2);
}

// Calls the bar's handlers without the dispatcher. They must be called in this order, since the
// end acts on the item that the beginning selected.
TEST_F(ButtonBarTest, HandlersCanBeCalledDirectly) {
    eng::Pointer* p = eng::Pointer::create(7, P2(400, 200));
    eng::PointerEvent ev(Phase::Began);
    EXPECT_TRUE(bar->pointerBegan(p, &ev));
    bar->pointerEnded(p, &ev);
    EXPECT_EQ(activatedB, 1);
}

TEST_F(ButtonBarTest, CallbackMayRemoveTheBar) {
    // Takes the bar out of the scene while the bar is still handling the touch that led here. The
    // rest of the tap and the frame after it must cope with that.
    a->setAction([this](BarItem*) {
        ++activatedA;
        bar->removeFromParent();
    });
    tap(200, 200);
    frame();
    EXPECT_EQ(activatedA, 1);
    EXPECT_EQ(scene->childCount(), 0u);
}

TEST_F(ButtonBarTest, ReaddedBarListensAgain) {
    // The scene's reference goes away with the removal, so the test holds its own until the bar
    // has been added again.
    bar->retain();
    bar->removeFromParent(true);  // cleanup drops its listener
    tap(200, 200);
    EXPECT_EQ(activatedA, 0);
    // With the bar gone, the same spot belongs to the listener below.
    EXPECT_EQ(belowBegan, 1);
    scene->addChild(bar);
    // The scene holds the bar again, so the extra reference can go.
    bar->release();
    tap(200, 200);
    EXPECT_EQ(activatedA, 1);
}

TEST_F(ButtonBarTest, TargetAndHandlerCallback) {
    // Receives the callback in the target-and-handler form, in which the sender comes as a plain
    // Counted pointer and has to be cast back to an item.
    struct Target : eng::Counted {
        int hits = 0;
        BarItem* sender = nullptr;
        void onTap(eng::Counted* s) {
            ++hits;
            sender = static_cast<BarItem*>(s);
        }
    };
    Target target;
    // The cast to the engine's handler type works because Target derives from Counted, the class
    // that handler belongs to.
    b->setAction(&target, static_cast<eng::Handler>(&Target::onTap));
    tap(400, 200);
    EXPECT_EQ(target.hits, 1);
    EXPECT_EQ(target.sender, b);
}

TEST_F(ButtonBarTest, LayoutRowAndColumn) {
    // Gives the items different sizes, as equal ones would hide a mistake in how they are centred.
    b->setContentSize(Sz(60, 30));
    bar->layoutRow(10);
    // Total 100 + 10 + 60 = 170, centred on the bar's origin.
    EXPECT_FLOAT_EQ(a->positionX(), -35.f);
    // The row starts at -85, so a is centred at -85 + 50 = -35 and b at -85 + 100 + 10 + 30 = 55.
    EXPECT_FLOAT_EQ(b->positionX(), 55.f);
    bar->layoutColumn(10);
    // Total 50 + 10 + 30 = 90, the first item on top.
    EXPECT_FLOAT_EQ(a->positionY(), 20.f);
    // The column starts at 45, so a is centred at 45 - 25 = 20 and b at 45 - 50 - 10 - 15 = -30.
    // The x from the row before is set back to 0.
    EXPECT_FLOAT_EQ(b->positionY(), -30.f);
    EXPECT_FLOAT_EQ(a->positionX(), 0.f);
}

TEST_F(ButtonBarTest, ItemSizeFollowsTheScaledNormalImage) {
    GraphNode* wide = box(100, 50);
    wide->setScaleX(2.f);
    ImageBarItem* item = ImageBarItem::create(wide);
    // The scale counts just on its own axis: 100 * 2 = 200 wide, still 50 high. Without a normal
    // image there is no size to take, and create gives null.
    EXPECT_EQ(item->contentSize(), Sz(200, 50));
    EXPECT_EQ(ImageBarItem::create(nullptr), nullptr);
}

TEST_F(ButtonBarTest, TextItemColoursFollowItsState) {
    const eng::RGB8 green(0, 100, 0), white(255, 255, 255);
    auto* forgot = eng::TextBarItem::create("¿Olvidaste tu contraseña?", "fonts/none.ttf", 24, green, white);
    ASSERT_NE(forgot, nullptr);
    // The item takes its size from the label, and that size must not be zero or it could not be
    // hit.
    EXPECT_EQ(forgot->contentSize(), forgot->label()->contentSize());
    EXPECT_GT(forgot->contentSize().w, 0.f);
    int hits = 0;
    forgot->setAction([&](BarItem*) { ++hits; });
    forgot->setPosition(P2(600, 500));
    bar->addItem(forgot);

    // The item is created with opaque RGB colours while the label reports RGBA, so alpha 255 is
    // added for the comparison.
    auto rgba = [](const eng::RGB8& c) { return eng::RGBA8(c.r, c.g, c.b, 255); };
    EXPECT_EQ(forgot->label()->textColor(), rgba(green));
    touch(Phase::Began, 600, 500);
    EXPECT_EQ(forgot->label()->textColor(), rgba(white));
    touch(Phase::Ended, 600, 500);
    EXPECT_EQ(forgot->label()->textColor(), rgba(green));
    EXPECT_EQ(hits, 1);
    forgot->setEnabled(false);
    // The disabled colour is a fixed grey of the item's own, not one of the two passed to create.
    EXPECT_EQ(forgot->label()->textColor(), eng::RGBA8(126, 126, 126, 255));
}

TEST_F(ButtonBarTest, SwitchItemAdvancesBeforeItsCallback) {
    auto* off = ImageBarItem::create(box(40, 40));
    auto* on = ImageBarItem::create(box(40, 40));
    auto* toggle = eng::SwitchBarItem::create({off, on});
    std::vector<size_t> seen;
    // Records the index as the callback sees it, which shows whether the switch moved on before or
    // after calling.
    toggle->setAction([&](BarItem* s) { seen.push_back(static_cast<eng::SwitchBarItem*>(s)->index()); });
    toggle->setPosition(P2(600, 200));
    bar->addItem(toggle);

    EXPECT_EQ(toggle->current(), off);
    tap(600, 200);
    tap(600, 200);
    // Starting from index 0, the first tap moves to 1 and the second wraps round to 0. Had the
    // callback come first, this would read 0, 1.
    EXPECT_EQ(seen, (std::vector<size_t>{1, 0}));
    // Just the current item is a child of the switch; the other is detached until its turn comes.
    EXPECT_EQ(off->parent(), toggle);
    EXPECT_EQ(on->parent(), nullptr);
    toggle->setIndex(5);  // out of range: ignored
    EXPECT_EQ(toggle->index(), 0u);
    EXPECT_EQ(eng::SwitchBarItem::create({}), nullptr);
}

}  // namespace
}  // namespace controls_test
