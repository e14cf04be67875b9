/*
 * Tests a scrolling list that asks a source for cells only as they come into view and recycles the
 * ones that leave. The source records which indices were requested, how many cells it had to
 * create and which touches were reported. A 200-high view over 50-high rows shows four rows at a
 * time, which is the basis for most expected numbers. Each test calls reload first, and again
 * after changing the count, fill or axis.
 */
#include "engine/controls/ListPane.h"
#include "engine/controls/ListPaneListener.h"
#include "engine/controls/ListPaneSource.h"

#include "StageFixture.h"

#include <vector>

namespace controls_test {
namespace {

using eng::ListCell;
using eng::ListPane;
using eng::P2;
using eng::Sz;

// Cells of 200 x 50 taken from the pane's reuse pool when it has one.
struct Source : eng::ListPaneSource, eng::ListPaneListener {
    size_t count = 100;
    int made = 0;
    std::vector<size_t> asked;
    std::vector<std::pair<char, size_t>> touches;

    size_t cellCount(ListPane*) override { return count; }
    Sz cellSize(ListPane*, size_t) override { return Sz(200, 50); }
    ListCell* cellAt(ListPane* pane, size_t index) override {
        asked.push_back(index);
        // The pool gives null when it is empty, and only then is a cell created, so the made
        // counter measures how well reuse works. No index is stored here; the indices the tests
        // read back from cells are assigned by the pane.
        ListCell* cell = pane->reuse();
        if (!cell) {
            cell = ListCell::create();
            cell->setContentSize(Sz(200, 50));
            ++made;
        }
        return cell;
    }
    void cellTapped(ListPane*, ListCell* c) override { touches.push_back({'t', c->index()}); }
    void cellPressed(ListPane*, ListCell* c) override { touches.push_back({'p', c->index()}); }
    void cellReleased(ListPane*, ListCell* c) override { touches.push_back({'r', c->index()}); }
};

// A 200 x 200 view at (100, 100).
class ListPaneTest : public StageFixture {
protected:
    void SetUp() override {
        StageFixture::SetUp();
        pane = ListPane::create(&source, Sz(200, 200));
        pane->setListPaneListener(&source);
        pane->setPosition(P2(100, 100));
        scene->addChild(pane);
    }

    std::vector<size_t> visibleIndices() const {
        std::vector<size_t> out;
        for (ListCell* c : pane->visibleCells()) {
            out.push_back(c->index());
        }
        return out;
    }
    // The index must be in view, since the result of cellFor is used without a null check. World y
    // grows upward, so the cell's top is at its full height.
    float worldTop(size_t index) const {
        ListCell* c = pane->cellFor(index);
        return c->toWorld(P2(0, c->contentSize().h)).y;
    }

    // The pane is handed this object's address as both source and listener. The base TearDown
    // resets the stage before the fixture's members are destroyed.
    Source source;
    ListPane* pane = nullptr;
};

TEST_F(ListPaneTest, TopDownFillStartsWithIndexZeroAtTheTop) {
    pane->reload();
    EXPECT_EQ(visibleIndices(), (std::vector<size_t>{0, 1, 2, 3}));
    EXPECT_EQ(source.asked, (std::vector<size_t>{0, 1, 2, 3})) << "only cells in view are asked for";
    // The view starts at y = 100 and is 200 high, so its top edge is at 300 and each following row
    // sits 50 lower.
    EXPECT_FLOAT_EQ(worldTop(0), 300.f);
    EXPECT_FLOAT_EQ(worldTop(1), 250.f);
    EXPECT_EQ(pane->content()->contentSize(), Sz(200, 5000));
}

TEST_F(ListPaneTest, BottomUpAndHorizontalOrders) {
    source.count = 3;
    pane->setFill(ListPane::Fill::BottomUp);
    pane->reload();
    EXPECT_LT(worldTop(0), worldTop(1));
    EXPECT_LT(worldTop(1), worldTop(2));
    // Three rows take 150 of the 200 units, and the spare 50 is left below them. Index 2 is the
    // topmost row in this fill.
    EXPECT_FLOAT_EQ(worldTop(2), 300.f) << "short lists start at the top of the view";

    pane->setAxis(ListPane::Axis::Horizontal);
    pane->reload();
    EXPECT_EQ(pane->cellRect(1).origin, P2(200, 0));
    // One cell is as wide as the view, so cell 1 starts exactly at the right edge and does not
    // count as visible.
    EXPECT_EQ(visibleIndices(), (std::vector<size_t>{0}));
}

TEST_F(ListPaneTest, CellsLeavingTheViewAreReused) {
    pane->reload();
    ListCell* first = pane->cellFor(0);
    // Scroll the content up by 100: rows 0 and 1 leave, rows 4 and 5 arrive.
    pane->setOffset(pane->offset() + P2(0, 100));
    EXPECT_EQ(visibleIndices(), (std::vector<size_t>{2, 3, 4, 5}));
    // Holds only if departing cells enter the pool before the arriving rows are requested; in the
    // other order the source would have to create two more.
    EXPECT_EQ(source.made, 4) << "the new rows came from the pool";
    EXPECT_EQ(pane->cellFor(4) == first || pane->cellFor(5) == first, true);

    // Far down the list the pane still holds only a handful of cells.
    pane->setOffset(P2(0, -400));
    // With the offset at -400 the view covers content y from 400 to 600. The content is 5000 high,
    // so row 88 has its top at 5000 - 88 * 50 = 600 and row 91 ends at 400.
    EXPECT_EQ(visibleIndices(), (std::vector<size_t>{88, 89, 90, 91}));
    EXPECT_EQ(source.made, 4);

    source.count = 2;
    pane->reload();
    EXPECT_EQ(visibleIndices(), (std::vector<size_t>{0, 1}));
    // Four cells existed and the shortened list uses two, so the other two wait in the pool.
    EXPECT_EQ(pane->reusable(), 2u);
}

TEST_F(ListPaneTest, TapPressAndStray) {
    pane->reload();
    tap(150, 270);  // row 0 spans y 250..300
    EXPECT_EQ(source.touches, (std::vector<std::pair<char, size_t>>{{'p', 0}, {'t', 0}, {'r', 0}}));

    source.touches.clear();
    touch(Phase::Began, 150, 220);  // row 1
    touch(Phase::Moved, 150, 240);
    touch(Phase::Ended, 150, 240);
    // The finger stays inside row 1, which spans y 200 to 250, but the 20-unit move makes it a
    // drag, so the cell is released without a tap.
    EXPECT_EQ(source.touches, (std::vector<std::pair<char, size_t>>{{'p', 1}, {'r', 1}}));

    pane->reload();  // back to the top after that drag
    source.touches.clear();
    touch(Phase::Began, 150, 270);
    touch(Phase::Cancelled, 150, 270);
    // A cancelled touch still reports the release, so every press is paired with one, but it never
    // counts as a tap.
    EXPECT_EQ(source.touches, (std::vector<std::pair<char, size_t>>{{'p', 0}, {'r', 0}}));
}

TEST_F(ListPaneTest, EmptyOrMissingSourceShowsNothing) {
    source.count = 0;
    pane->reload();
    EXPECT_TRUE(pane->visibleCells().empty());
    pane->setSource(nullptr);
    pane->reload();
    EXPECT_TRUE(pane->visibleCells().empty());
    // The listener is still set, so an empty touch list shows that no cell was there to hit.
    tap(150, 150);
    EXPECT_TRUE(source.touches.empty());
}

}  // namespace
}  // namespace controls_test
