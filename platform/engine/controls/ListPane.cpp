/*
 * Lays out a scrolling list while keeping cells only for the indexes in view. reload() asks the
 * source for the count and sizes, works out a rectangle per index in rects_, then has
 * layoutVisible() place cells; later offset changes run layoutVisible() again. Cells move between
 * used_, those placed in the content, and pool_, those waiting for reuse(). Pointer handlers also
 * pass events to the base pane and track a pressed cell. Rectangles are not worked out again until
 * the next reload(), so it must follow a change of data.
 */
#include "engine/controls/ListPane.h"

#include "engine/Pointer.h"
#include "engine/controls/ListPaneListener.h"
#include "engine/controls/ListPaneSource.h"

#include <algorithm>

namespace eng {

namespace {
// Open intervals: a cell that only touches the view's edge is not in view.
bool overlaps(const Box& a, const Box& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}
}  // namespace

ListPane* ListPane::create(ListPaneSource* source, const Sz& viewSize) {
    return make<ListPane>(source, viewSize);
}

bool ListPane::init(ListPaneSource* source, const Sz& viewSize) {
    if (!ScrollPane::init(viewSize, nullptr)) {
        return false;
    }
    // The source is only stored here; rects_ stays empty until reload(), so no cells are placed
    // before that.
    source_ = source;
    return true;
}

void ListPane::setListPaneListener(ListPaneListener* listener) {
    listListener_ = listener;
    setListener(listener);
}

void ListPane::retire(ListCell* cell) {
    Ptr<ListCell> keep(cell);
    if (cell->parent()) {
        cell->removeFromParent(false);
    }
    cell->setIndex(ListCell::kNoIndex);
    pool_.push_back(keep);
}

ListCell* ListPane::reuse() {
    if (pool_.empty()) {
        return nullptr;
    }
    ListCell* cell = pool_.back().get();
    // Paired so the cell outlives pop_back(), which drops the pool's reference, without the caller
    // having to release it.
    cell->retain();
    cell->autorelease();
    pool_.pop_back();
    return cell;
}

void ListPane::reload() {
    releasePressed();
    std::vector<Ptr<ListCell>> used;
    used.swap(used_);
    for (auto& cell : used) {
        retire(cell.get());
    }

    size_t count = source_ ? source_->cellCount(this) : 0;
    Sz view = viewSize();
    std::vector<Sz> sizes(count);
    float total = 0.f, across = vertical() ? view.w : view.h;
    for (size_t i = 0; i < count; ++i) {
        sizes[i] = source_->cellSize(this, i);
        total += vertical() ? sizes[i].h : sizes[i].w;
        across = std::max(across, vertical() ? sizes[i].w : sizes[i].h);
    }
    rects_.assign(count, Box());
    float run = 0.f;
    for (size_t i = 0; i < count; ++i) {
        const Sz& s = sizes[i];
        if (!vertical()) {
            rects_[i] = Box(run, 0.f, s.w, s.h);
            run += s.w;
        } else if (fill_ == Fill::TopDown) {
            // Rows are stacked down from the top: heights 30 and 50 give total 80, so row 0 starts
            // at y 50 and row 1 at y 0.
            run += s.h;
            rects_[i] = Box(0.f, total - run, s.w, s.h);
        } else {
            rects_[i] = Box(0.f, run, s.w, s.h);
            run += s.h;
        }
    }
    content()->setContentSize(vertical() ? Sz(across, total) : Sz(total, across));
    // Puts the content's top edge at the view's top: a view 60 high over 80 of content at scale 1
    // starts at -20.
    P2 start = vertical() ? P2(0.f, view.h - total * content()->scaleY()) : P2(0.f, 0.f);
    setOffset(start, false);
    layoutVisible();
}

Box ListPane::cellRect(size_t index) const {
    return index < rects_.size() ? rects_[index] : Box();
}

ListCell* ListPane::cellFor(size_t index) const {
    for (const auto& cell : used_) {
        if (cell->index() == index) {
            return cell.get();
        }
    }
    return nullptr;
}

std::vector<ListCell*> ListPane::visibleCells() const {
    std::vector<ListCell*> out;
    for (const auto& cell : used_) {
        out.push_back(cell.get());
    }
    std::sort(out.begin(), out.end(), [](ListCell* a, ListCell* b) { return a->index() < b->index(); });
    return out;
}

void ListPane::offsetChanged() {
    layoutVisible();
    ScrollPane::offsetChanged();
}

void ListPane::layoutVisible() {
    GraphNode* box = content();
    // Calls to the source or listener below may move the offset and lead back here while used_ is
    // being edited; the flag turns such a nested call away.
    if (laying_ || !box) {
        return;
    }
    laying_ = true;
    Sz view = viewSize();
    float sx = box->scaleX() != 0.f ? box->scaleX() : 1.f;
    float sy = box->scaleY() != 0.f ? box->scaleY() : 1.f;
    P2 o = offset();
    // The view turned into content coordinates: offset -40 at scale 2 with a view 100 high shows y
    // from 20 to 70.
    Box seen(-o.x / sx, -o.y / sy, view.w / sx, view.h / sy);

    // Runs before placing, so cells that leave are ready for reuse() in cellAt(); going backwards
    // keeps erase() from shifting entries not yet checked.
    for (size_t i = used_.size(); i-- > 0;) {
        ListCell* cell = used_[i].get();
        if (cell->index() >= rects_.size() || !overlaps(rects_[cell->index()], seen)) {
            if (cell == pressed_.get()) {
                releasePressed();
            }
            Ptr<ListCell> keep(cell);
            used_.erase(used_.begin() + static_cast<long>(i));
            retire(cell);
        }
    }
    for (size_t i = 0; i < rects_.size() && source_; ++i) {
        if (!overlaps(rects_[i], seen) || cellFor(i)) {
            continue;
        }
        Ptr<ListCell> cell(source_->cellAt(this, i));
        if (!cell) {
            continue;
        }
        // The source may return a cell still listed in either vector; removing it first keeps it
        // listed once.
        pool_.erase(std::remove(pool_.begin(), pool_.end(), cell), pool_.end());
        used_.erase(std::remove(used_.begin(), used_.end(), cell), used_.end());
        cell->setIndex(i);
        cell->setAnchorIgnored(true);
        cell->setPosition(rects_[i].origin);
        if (cell->parent() != box) {
            if (cell->parent()) {
                cell->removeFromParent(false);
            }
            box->addChild(cell.get());
        }
        used_.push_back(cell);
    }
    laying_ = false;
}

void ListPane::releasePressed() {
    // Cleared before the callback, so a nested call finds nothing pressed; the local reference
    // keeps the cell alive meanwhile.
    Ptr<ListCell> cell = pressed_;
    pressed_ = nullptr;
    pressedId_ = -1;
    if (cell && listListener_) {
        listListener_->cellReleased(this, cell.get());
    }
}

bool ListPane::pointerBegan(Pointer* pointer, PointerEvent* event) {
    if (!ScrollPane::pointerBegan(pointer, event)) {
        return false;
    }
    P2 local = content()->fromWorld(pointer->location());
    for (const auto& cell : used_) {
        if (cell->visible() && cellRect(cell->index()).contains(local)) {
            pressed_ = cell;
            pressedId_ = pointer->id();
            if (listListener_) {
                listListener_->cellPressed(this, cell.get());
            }
            // Stops at the first hit; the listener may have changed used_, so the loop must not go
            // on.
            break;
        }
    }
    return true;
}

void ListPane::pointerMoved(Pointer* pointer, PointerEvent* event) {
    ScrollPane::pointerMoved(pointer, event);
    if (pressed_ && pointer && pointer->id() == pressedId_) {
        // Measured from the start of the touch, in the pane's own space: a move of 6 by 8 is
        // exactly 10 and still taps.
        float strayed = fromWorld(pointer->location()).distance(fromWorld(pointer->start()));
        if (strayed > kTapSlop) {
            releasePressed();
        }
    }
}

void ListPane::pointerEnded(Pointer* pointer, PointerEvent* event) {
    // A tap may push a scene or drop this pane; stay alive until the base has finished the drag.
    Ptr<ListPane> self(this);
    if (pressed_ && pointer && pointer->id() == pressedId_) {
        Ptr<ListCell> cell = pressed_;
        // Cleared before cellTapped(), so a reload() from there does not release the cell a second
        // time.
        pressed_ = nullptr;
        pressedId_ = -1;
        if (listListener_) {
            listListener_->cellTapped(this, cell.get());
            listListener_->cellReleased(this, cell.get());
        }
    }
    ScrollPane::pointerEnded(pointer, event);
}

void ListPane::pointerCancelled(Pointer* pointer, PointerEvent* event) {
    if (pressed_ && pointer && pointer->id() == pressedId_) {
        releasePressed();
    }
    ScrollPane::pointerCancelled(pointer, event);
}

}  // namespace eng
