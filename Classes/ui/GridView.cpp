/*
 * Builds a scrolling grid of item nodes and turns touches on them into select, activate and
 * unselect calls. initWithViewSize keeps the non-null items, derives one cell size and the gaps
 * from them, places each item in a container and hands that container to the scroll pane. The
 * pointer handlers run the pane's own handling first, then track one pressed item shared between
 * them. That item is set on touch-down and cleared by lifting, cancelling or moving too far.
 */
#include "ui/GridView.h"

#include <algorithm>
#include <cmath>

#include "engine/Pointer.h"
#include "engine/render/ImageGroup.h"
#include "engine/render/ImageNode.h"
#include "ui/GridViewDelegate.h"

// Gives back an autoreleased grid, so a caller that keeps it must retain it; null when the layout
// fails, for example with fewer than one column.
GridView* GridView::create(const std::vector<eng::GraphNode*>& items, const eng::Sz& viewSize, int columns,
                           bool batch, bool spreadHorizontally, bool spreadVertically) {
    auto* grid = new GridView();
    if (!grid->initWithViewSize(items, viewSize, columns, batch, spreadHorizontally, spreadVertically)) {
        delete grid;
        return nullptr;
    }
    grid->autorelease();
    return grid;
}

bool GridView::initWithViewSize(const std::vector<eng::GraphNode*>& items, const eng::Sz& viewSize,
                                int columns, bool batch, bool spreadHorizontally, bool spreadVertically) {
    if (columns < 1) {
        return false;
    }
    _columns = columns;
    // Null entries are dropped, so later items close up and leave no empty cell.
    for (eng::GraphNode* item : items) {
        if (item) {
            _items.emplace_back(item);
        }
    }
    // With no items the content is a blank node of the view's size, and the row count stays 0.
    if (_items.empty()) {
        eng::GraphNode* empty = eng::GraphNode::create();
        empty->setContentSize(viewSize);
        if (!eng::ScrollPane::init(viewSize, empty)) {
            return false;
        }
        setAxis(Axis::Vertical);
        setBounce(false);
        return true;
    }

    // The largest scaled width and height set the cell, and they may come from different items.
    for (const auto& item : _items) {
        _cell.w = std::max(_cell.w, item->contentSize().w * item->scaleX());
        _cell.h = std::max(_cell.h, item->contentSize().h * item->scaleY());
    }
    const int n = static_cast<int>(_items.size());
    // Rounds up so that a part-filled last row counts: 7 items in 3 columns give (7 + 2) / 3 = 3
    // rows.
    _rows = (n + columns - 1) / columns;
    // One gap goes before each column and one after the last: a 320 wide view with three 80 wide
    // cells gives (320 - 240) / 4 = 20.
    const float gx = spreadHorizontally ? (viewSize.w - columns * _cell.w) / (columns + 1) : 0.f;
    float gy = 0.f;
    // The gap is sized for the whole number of rows nearest to the view height: 400 high with 90
    // high cells gives k = 4 and a gap of 40 / 5 = 8. The height test keeps the division from
    // zero.
    if (spreadVertically && _cell.h > 0.f) {
        const float k = std::round(viewSize.h / _cell.h);
        gy = (viewSize.h - k * _cell.h) / (k + 1.f);
    }

    eng::GraphNode* container = nullptr;
    // The group takes its surface from the first item alone; if that item is no image node or has
    // no surface, a plain node holds the items.
    if (batch) {
        auto* first = dynamic_cast<eng::ImageNode*>(_items.front().get());
        if (first && first->surface()) {
            container = eng::ImageGroup::create(first->surface());
        }
    }
    if (!container) {
        container = eng::GraphNode::create();
    }
    const eng::Sz size(gx + columns * (gx + _cell.w), gy + _rows * (gy + _cell.h));
    container->setContentSize(size);

    for (int index = 0; index < n; ++index) {
        const int i = index / columns;
        const int j = index % columns;
        eng::GraphNode* item = _items[static_cast<size_t>(index)].get();
        item->setAnchor(eng::P2(0.5f, 0.5f));
        // Truncation puts item centres on whole units. With a gap of 20 and 80 wide cells, column
        // 1 has its centre at 120 + 40 = 160.
        const float x = std::trunc(std::trunc(gx + j * (gx + _cell.w)) + _cell.w * 0.5f);
        // Rows are measured down from the top edge because y grows upwards.
        const float y = std::trunc(std::trunc(size.h - gy - i * (_cell.h + gy)) - _cell.h * 0.5f);
        item->setPosition(x, y);
        container->addChild(item);
    }

    if (!eng::ScrollPane::init(viewSize, container)) {
        return false;
    }
    setAxis(Axis::Vertical);
    // Starts with the first row in sight: content 600 high in a 400 high view is shifted by -200,
    // while shorter content is lifted to the view's top.
    setOffset(eng::P2(0.f, -(size.h - viewSize.h)));
    setBounce(size.h > viewSize.h);
    return true;
}

// Tests the touch in each visible item's own coordinates; where items overlap, the earlier one in
// the list wins.
eng::GraphNode* GridView::itemAt(const eng::Pointer* pointer) const {
    if (!inView(pointer)) {
        return nullptr;
    }
    for (const auto& item : _items) {
        if (!item->visible()) {
            continue;
        }
        const eng::P2 p = item->pointerInNode(pointer);
        const eng::Sz s = item->contentSize();
        if (eng::Box(0.f, 0.f, s.w, s.h).contains(p)) {
            return item.get();
        }
    }
    return nullptr;
}

bool GridView::pointerBegan(eng::Pointer* pointer, eng::PointerEvent* event) {
    if (!eng::ScrollPane::pointerBegan(pointer, event)) {
        return false;
    }
    if (eng::GraphNode* item = itemAt(pointer)) {
        _pressed = item;
        // Kept in the grid's coordinates, not the container's, so the scrolling itself does not
        // change the measured distance.
        _pressStart = fromWorld(pointer->location());
        if (_delegate) {
            _delegate->onSelectItem(this, item);
        }
    }
    return true;
}

void GridView::pointerMoved(eng::Pointer* pointer, eng::PointerEvent* event) {
    eng::ScrollPane::pointerMoved(pointer, event);
    // Past the slop the press is gone for good: moving back does not restore it, as only a new
    // touch-down sets it.
    if (_pressed && fromWorld(pointer->location()).distance(_pressStart) > kPressSlop) {
        unpress();
    }
}

void GridView::pointerEnded(eng::Pointer* pointer, eng::PointerEvent* event) {
    eng::ScrollPane::pointerEnded(pointer, event);
    if (!_pressed) {
        return;
    }
    // Held: the delegate may rebuild the grid while it hears the activation.
    eng::Ptr<eng::GraphNode> item = _pressed;
    // Keeps the grid alive through both calls, since _delegate is read again after the first one.
    eng::Ptr<GridView> keep(this);
    // Cleared before the delegate is called, so a cancel arriving during the calls finds no press
    // and sends no second unselect.
    _pressed.reset();
    if (_delegate) {
        _delegate->onActivateItem(this, item.get());
        // Checked again because the delegate may have detached itself during the activation.
        if (_delegate) {
            _delegate->onUnselectItem(this, item.get());
        }
    }
}

void GridView::pointerCancelled(eng::Pointer* pointer, eng::PointerEvent* event) {
    eng::ScrollPane::pointerCancelled(pointer, event);
    unpress();
}

// Ends a press without activating the item; does nothing when no item is pressed, so each caller
// can use it unconditionally.
void GridView::unpress() {
    if (!_pressed) {
        return;
    }
    eng::Ptr<eng::GraphNode> item = _pressed;
    _pressed.reset();
    if (_delegate) {
        _delegate->onUnselectItem(this, item.get());
    }
}
