#pragma once

#include "engine/Ptr.h"
#include "engine/controls/ListCell.h"
#include "engine/controls/ScrollPane.h"

#include <vector>

namespace eng {

class ListPaneListener;
class ListPaneSource;

// A scroll pane whose content is a column (vertical) or a row (horizontal) of cells from a source. Only
// the cells that meet the view are in the content; cells that leave it are kept for reuse() (last in, first
// out). Vertical lists fill top-down (index 0 is the top row) or bottom-up; horizontal ones left to right.
class ListPane : public ScrollPane {
public:
    enum class Fill { TopDown, BottomUp };
    // A touch that moves farther than this from where it began no longer taps its cell.
    static constexpr float kTapSlop = 10.f;

    static ListPane* create(ListPaneSource* source, const Sz& viewSize);
    bool init(ListPaneSource* source, const Sz& viewSize);

    // Neither the source nor the listener is owned.
    void setSource(ListPaneSource* source) { source_ = source; }
    ListPaneSource* source() const { return source_; }
    void setListPaneListener(ListPaneListener* listener);
    ListPaneListener* listPaneListener() const { return listListener_; }
    void setFill(Fill fill) { fill_ = fill; }
    Fill fill() const { return fill_; }

    // Asks the source again: every cell goes back to the reuse pool, the content is resized and the
    // offset moves to the start (top for vertical lists, left for horizontal ones).
    void reload();
    // A cell that left the view, or nullptr. The caller owns nothing extra: return it from cellAt().
    ListCell* reuse();
    size_t reusable() const { return pool_.size(); }
    // The placed cell for an index, or nullptr when it is not in view.
    ListCell* cellFor(size_t index) const;
    std::vector<ListCell*> visibleCells() const;
    // The cell's rectangle in the content's space.
    Box cellRect(size_t index) const;

    bool pointerBegan(Pointer* pointer, PointerEvent* event) override;
    void pointerMoved(Pointer* pointer, PointerEvent* event) override;
    void pointerEnded(Pointer* pointer, PointerEvent* event) override;
    void pointerCancelled(Pointer* pointer, PointerEvent* event) override;

protected:
    void offsetChanged() override;

private:
    void layoutVisible();
    void retire(ListCell* cell);
    void releasePressed();
    bool vertical() const { return axis() != Axis::Horizontal; }

    ListPaneSource* source_ = nullptr;
    ListPaneListener* listListener_ = nullptr;
    Fill fill_ = Fill::TopDown;
    std::vector<Box> rects_;
    std::vector<Ptr<ListCell>> used_;
    std::vector<Ptr<ListCell>> pool_;
    Ptr<ListCell> pressed_;
    int pressedId_ = -1;
    bool laying_ = false;
};

}  // namespace eng
