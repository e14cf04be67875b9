#include "WidgetFixture.h"
#include "app/GridMenuLayer.h"
#include "engine/Counted.h"
#include "engine/Pointer.h"
#include "engine/render/ImageGroup.h"
#include "scenekit/LHSprite.h"
#include "ui/Button.h"
#include "ui/DraggableLayer.h"
#include "ui/DraggableLayerDelegate.h"
#include "ui/GridView.h"
#include "ui/GridViewDelegate.h"
#include "ui/Scrollbar.h"
#include "ui/ToggleButton.h"
#include "ui/ToggleButtonGroup.h"
#include "ui/UIUtils.h"

namespace widget_test {
namespace {

eng::GraphNode* box(float w, float h) {
    eng::GraphNode* n = eng::GraphNode::create();
    n->setContentSize(eng::Sz(w, h));
    return n;
}

class WidgetsTest : public WidgetFixture {};

// --- Button -------------------------------------------------------------------------------------------

TEST_F(WidgetsTest, ExtraTouchAreaReachesHalfItsSizeBeyondEachEdge) {
    Button* button = Button::create(box(100.f, 50.f), box(100.f, 50.f));
    button->setPosition(500.f, 300.f);  // anchored at its centre: left edge at 450
    button->setExtraTouchArea(eng::Sz(20.f, 20.f));
    int taps = 0;
    button->setCallback([&taps](Button*) { ++taps; });
    scene->addChild(button);
    loop->frames(1);

    loop->tap(0, eng::P2(441.f, 300.f));  // 9 outside
    EXPECT_EQ(taps, 1);
    loop->tap(0, eng::P2(439.f, 300.f));  // 11 outside
    EXPECT_EQ(taps, 1);
}

TEST_F(WidgetsTest, ButtonSelectsWhilePressedAndFiresOnlyWhenLiftedOnIt) {
    Button* button = Button::create(box(100.f, 50.f), box(100.f, 50.f));
    button->setPosition(500.f, 300.f);
    int taps = 0;
    button->setCallback([&taps](Button*) { ++taps; });
    scene->addChild(button);
    loop->frames(1);

    loop->down(0, eng::P2(500.f, 300.f));
    EXPECT_TRUE(button->isSelected());
    loop->move(0, eng::P2(700.f, 300.f));
    EXPECT_FALSE(button->isSelected());
    loop->up(0, eng::P2(700.f, 300.f));
    EXPECT_EQ(taps, 0);

    button->setEnabled(false);
    loop->tap(0, eng::P2(500.f, 300.f));
    EXPECT_EQ(taps, 0);
    button->setEnabled(true);
    loop->tap(0, eng::P2(500.f, 300.f));
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(button->isSelected());

    Button* plain = Button::create(box(10.f, 10.f));
    plain->setSelected(true);
    EXPECT_FALSE(plain->isSelected());  // nothing to show as selected
    EXPECT_EQ(Button::create(nullptr), nullptr);
}

// --- ToggleButton -------------------------------------------------------------------------------------

TEST_F(WidgetsTest, ATappedToggleStaysSelectedAndIgnoresFurtherTaps) {
    eng::Ptr<ToggleButtonGroup> group = ToggleButtonGroup::create();
    ToggleButton* a = ToggleButton::create(box(100.f, 100.f), box(100.f, 100.f));
    ToggleButton* b = ToggleButton::create(box(100.f, 100.f), box(100.f, 100.f));
    a->setPosition(200.f, 200.f);
    b->setPosition(600.f, 200.f);
    a->setGroup(group.get());
    b->setGroup(group.get());
    int calls = 0;
    a->setCallback([&calls](Button*) { ++calls; });
    b->setCallback([&calls](Button*) { ++calls; });
    scene->addChild(a);
    scene->addChild(b);
    loop->frames(1);

    loop->down(0, eng::P2(200.f, 200.f));
    EXPECT_FALSE(a->isSelected());  // a press alone does not change the look
    loop->up(0, eng::P2(200.f, 200.f));
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(calls, 1);
    loop->tap(0, eng::P2(200.f, 200.f));
    EXPECT_EQ(calls, 1);

    loop->tap(0, eng::P2(600.f, 200.f));
    EXPECT_TRUE(b->isSelected());
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(calls, 2);
}

TEST_F(WidgetsTest, TogglesLeaveTheirGroupWhenMovedOrDestroyed) {
    eng::Ptr<ToggleButtonGroup> first = ToggleButtonGroup::create();
    eng::Ptr<ToggleButtonGroup> second = ToggleButtonGroup::create();
    {
        eng::Ptr<ToggleButton> t = ToggleButton::create(box(10.f, 10.f), box(10.f, 10.f));
        t->setGroup(first.get());
        EXPECT_EQ(first->buttons().size(), 1u);
        t->setGroup(second.get());
        EXPECT_TRUE(first->buttons().empty());
        EXPECT_EQ(second->buttons().size(), 1u);
        eng::ReleasePool::current().drain();
    }
    EXPECT_TRUE(second->buttons().empty());
}

// --- Scrollbar ----------------------------------------------------------------------------------------

TEST_F(WidgetsTest, ScrollbarOffsetStaysWithinTheTrack) {
    Scrollbar* bar = Scrollbar::create();
    bar->setContentSize(eng::Sz(200.f, 8.f));
    bar->setBarWidth(50.f);
    for (auto [asked, kept] :
         std::vector<std::pair<float, float>>{{-5.f, 0.f}, {80.f, 80.f}, {500.f, 150.f}}) {
        bar->setBarOffset(asked);
        EXPECT_FLOAT_EQ(bar->barOffset(), kept);
    }
    bar->setContentSize(eng::Sz(100.f, 8.f));  // a shorter track pulls the bar back in
    EXPECT_FLOAT_EQ(bar->barOffset(), 50.f);
}

// --- GridView -----------------------------------------------------------------------------------------

class RecordingGridDelegate : public GridViewDelegate {
public:
    void onSelectItem(GridView*, eng::GraphNode* item) override { events.push_back({"select", item}); }
    void onUnselectItem(GridView*, eng::GraphNode* item) override { events.push_back({"unselect", item}); }
    void onActivateItem(GridView*, eng::GraphNode* item) override { events.push_back({"activate", item}); }
    std::vector<std::pair<std::string, eng::GraphNode*>> events;
};

std::vector<eng::GraphNode*> items(int n, float w, float h) {
    std::vector<eng::GraphNode*> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(box(w, h));
    }
    return out;
}

TEST_F(WidgetsTest, GridLaysItemsOutInRowsFromTheTop) {
    std::vector<eng::GraphNode*> five = items(5, 100.f, 80.f);
    GridView* grid = GridView::create(five, eng::Sz(500.f, 120.f), 4, false, true, false);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rows(), 2);
    // gx = (500 - 400) / 5 = 20; container 20 + 4 * 120 = 500 wide, 2 * 80 = 160 high.
    EXPECT_EQ(grid->container()->contentSize(), eng::Sz(500.f, 160.f));
    EXPECT_EQ(five[0]->position(), eng::P2(70.f, 120.f));
    EXPECT_EQ(five[3]->position(), eng::P2(430.f, 120.f));
    EXPECT_EQ(five[4]->position(), eng::P2(70.f, 40.f));
    EXPECT_EQ(grid->offset(), eng::P2(0.f, -40.f));  // the first row shows
    EXPECT_TRUE(grid->bounce());

    GridView* fits = GridView::create(items(3, 100.f, 80.f), eng::Sz(500.f, 300.f), 4, false, false, true);
    EXPECT_FALSE(fits->bounce());
    GridView* empty = GridView::create({}, eng::Sz(300.f, 200.f), 4, false, true, true);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->container()->contentSize(), eng::Sz(300.f, 200.f));
    EXPECT_EQ(GridView::create(items(1, 10.f, 10.f), eng::Sz(10.f, 10.f), 0, false, false, false), nullptr);
}

TEST_F(WidgetsTest, ABatchedGridDrawsItsItemsFromTheFirstItemsTexture) {
    old::LHSprite* a = UIUtils::uiSprite("caja_1");
    old::LHSprite* b = UIUtils::uiSprite("caja_2");
    ASSERT_TRUE(a && b && a->surface());
    GridView* batched = GridView::create({a, b}, eng::Sz(600.f, 400.f), 2, true, true, true);
    auto* group = dynamic_cast<eng::ImageGroup*>(batched->container());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->surface(), a->surface());
    EXPECT_EQ(a->parent(), group);
    GridView* plain = GridView::create(items(2, 10.f, 10.f), eng::Sz(600.f, 400.f), 2, true, false, false);
    EXPECT_EQ(dynamic_cast<eng::ImageGroup*>(plain->container()), nullptr);  // nothing to batch over
}

TEST_F(WidgetsTest, GridPressActivatesOnLiftAndAMoveOfMoreThanTwentyCancelsIt) {
    std::vector<eng::GraphNode*> five = items(5, 100.f, 80.f);
    GridView* grid = GridView::create(five, eng::Sz(500.f, 120.f), 4, false, true, false);
    RecordingGridDelegate delegate;
    grid->setDelegate(&delegate);
    grid->setPosition(100.f, 100.f);
    scene->addChild(grid);
    loop->frames(1);
    // Item 0 is centred at (70, 120) in the container, which sits at y = -40: world (170, 180).
    const eng::P2 onFirst(170.f, 180.f);

    loop->tap(0, onFirst);
    ASSERT_EQ(delegate.events.size(), 3u);
    EXPECT_EQ(delegate.events[0], std::make_pair(std::string("select"), five[0]));
    EXPECT_EQ(delegate.events[1], std::make_pair(std::string("activate"), five[0]));
    EXPECT_EQ(delegate.events[2], std::make_pair(std::string("unselect"), five[0]));

    delegate.events.clear();
    loop->down(0, onFirst);
    loop->move(0, onFirst + eng::P2(0.f, 15.f));
    loop->move(0, onFirst + eng::P2(0.f, 21.f));
    loop->up(0, onFirst + eng::P2(0.f, 21.f));
    ASSERT_EQ(delegate.events.size(), 2u);
    EXPECT_EQ(delegate.events[0].first, "select");
    EXPECT_EQ(delegate.events[1].first, "unselect");

    delegate.events.clear();
    loop->down(0, onFirst);
    loop->cancel(0, onFirst);
    ASSERT_EQ(delegate.events.size(), 2u);
    EXPECT_EQ(delegate.events[1].first, "unselect");

    delegate.events.clear();
    five[0]->setVisible(false);
    loop->tap(0, onFirst);
    EXPECT_TRUE(delegate.events.empty());
}

// --- DraggableLayer -----------------------------------------------------------------------------------

class TopPanel : public DraggableLayer, public DraggableLayerDelegate {
public:
    TopPanel() : DraggableLayer(kDirectionDown) { setDelegate(this); }
    bool init() override { return DraggableLayer::init(); }
    eng::Box getDragArea() override { return eng::Box(0.f, 600.f, 1024.f, 168.f); }
    eng::P2 getOpenPosition() override { return eng::P2(0.f, 0.f); }
    eng::P2 getClosePosition() override { return eng::P2(0.f, 300.f); }
    eng::P2 getHiddenPosition() override { return eng::P2(0.f, 800.f); }
    void onDraggableLayerDidOpen(DraggableLayer*) override { events.push_back("open"); }
    void onDraggableLayerDidClose(DraggableLayer*) override { events.push_back("close"); }
    void onDraggableLayerDidHide(DraggableLayer*) override { events.push_back("hide"); }
    std::vector<std::string> events;
};

class DraggableTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        panel = eng::make<TopPanel>();
        scene->addChild(panel);
        loop->frames(1);
        panel->close(false);
        panel->events.clear();
    }
    void drag(float dy) {
        loop->down(0, eng::P2(500.f, 700.f));
        loop->move(0, eng::P2(500.f, 700.f + dy));
        loop->up(0, eng::P2(500.f, 700.f + dy));
        loop->seconds(1.1);
    }
    TopPanel* panel = nullptr;
};

TEST_F(DraggableTest, ADragBeyondTheThresholdOpensAShorterOneSpringsBack) {
    drag(-15.f);
    EXPECT_EQ(panel->state(), DraggableLayer::kStateClosed);
    EXPECT_EQ(panel->position(), eng::P2(0.f, 300.f));
    drag(-25.f);
    EXPECT_TRUE(panel->isOpen());
    EXPECT_EQ(panel->position(), eng::P2(0.f, 0.f));
    EXPECT_EQ(panel->events, (std::vector<std::string>{"close", "open"}));
    EXPECT_EQ(BackKeyHandler::sharedBackKeyHandler()->top(), panel);
    drag(25.f);  // dragging an open top panel up closes it
    EXPECT_EQ(panel->state(), DraggableLayer::kStateClosed);
    EXPECT_FALSE(BackKeyHandler::sharedBackKeyHandler()->contains(panel));
}

TEST_F(DraggableTest, TheLayerFollowsTheFingerOnlyAlongY) {
    loop->down(0, eng::P2(500.f, 700.f));
    loop->move(0, eng::P2(560.f, 640.f));
    EXPECT_TRUE(panel->isDragging());
    EXPECT_EQ(panel->position(), eng::P2(0.f, 240.f));
    loop->up(0, eng::P2(560.f, 640.f));
    EXPECT_FALSE(panel->isDragging());
}

TEST_F(DraggableTest, ATapTogglesAndTouchesOutsideTheAreaPassThrough) {
    loop->tap(0, eng::P2(500.f, 700.f));
    loop->seconds(1.1);
    EXPECT_TRUE(panel->isOpen());
    loop->tap(0, eng::P2(500.f, 700.f));
    loop->seconds(1.1);
    EXPECT_EQ(panel->state(), DraggableLayer::kStateClosed);
    loop->tap(0, eng::P2(500.f, 100.f));
    loop->seconds(1.1);
    EXPECT_EQ(panel->state(), DraggableLayer::kStateClosed);
}

TEST_F(DraggableTest, BackKeyClosesAnOpenPanelAndHideAndUnhideGoThroughClosed) {
    panel->open(false);
    EXPECT_TRUE(panel->onBackKeyPressed());
    loop->seconds(1.1);
    EXPECT_EQ(panel->state(), DraggableLayer::kStateClosed);
    EXPECT_TRUE(panel->onBackKeyPressed());  // handled even when closed
    EXPECT_EQ(panel->state(), DraggableLayer::kStateClosed);

    panel->open(false);
    panel->hide(true, false);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(panel->position(), eng::P2(0.f, 800.f));
    EXPECT_FALSE(panel->touchRegistered());
    EXPECT_FALSE(BackKeyHandler::sharedBackKeyHandler()->contains(panel));
    panel->hide(false, false);
    EXPECT_EQ(panel->state(), DraggableLayer::kStateClosed);
    panel->hide(false, false);  // not hidden: nothing changes
    EXPECT_EQ(panel->state(), DraggableLayer::kStateClosed);
}

TEST_F(DraggableTest, AnAnimatedOpenBlocksTouchUntilItEnds) {
    panel->open(true);
    EXPECT_FALSE(panel->touchRegistered());
    loop->seconds(0.5);
    EXPECT_EQ(panel->events, std::vector<std::string>{});
    loop->seconds(0.6);
    EXPECT_EQ(panel->events, std::vector<std::string>{"open"});
    EXPECT_TRUE(panel->touchRegistered());
}

// --- GridMenuLayer ------------------------------------------------------------------------------------

class FruitMenu : public GridMenuLayer {
public:
    std::string getTitle() override { return "Frutas"; }
    std::vector<eng::GraphNode*> getGridItems() override { return items(count, 150.f, 150.f); }
    int getGridColumns() override { return 3; }
    void onActivateItem(GridView*, eng::GraphNode*) override { ++activations; }
    int count = 7;
    int activations = 0;
};

TEST_F(WidgetsTest, GridMenuBuildsTitleCloseAndGridFromItsDocument) {
    eng::Stage::instance()->push(eng::SceneRoot::create());
    auto* menu = eng::make<FruitMenu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(menu->gridView(), nullptr);
    EXPECT_EQ(menu->gridView()->rows(), 3);
    EXPECT_EQ(menu->gridView()->delegate(), menu);
    EXPECT_EQ(menu->gridContainer()->contentSize(), eng::Sz(940.f, 620.f));
    EXPECT_EQ(menu->pendingEnterActions(), 7u);

    eng::Stage::instance()->push(menu->baseScene());
    loop->frames(2);
    EXPECT_EQ(menu->pendingEnterActions(), 0u);
    const size_t depth = eng::Stage::instance()->depth();

    menu->count = 0;
    menu->reloadGrid();
    EXPECT_EQ(menu->gridView(), nullptr);
    EXPECT_EQ(menu->gridContainer()->childCount(), 0u);
    EXPECT_EQ(depth, 3u);
}

}  // namespace
}  // namespace widget_test
