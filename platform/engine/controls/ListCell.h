#pragma once

#include "engine/GraphNode.h"

#include <cstddef>

namespace eng {

// One row (or column) of a ListPane. Cells are positioned by their bottom-left corner; the pane sets the
// index each time it places the cell.
class ListCell : public GraphNode {
public:
    static constexpr size_t kNoIndex = static_cast<size_t>(-1);

    static ListCell* create();
    bool init() override;

    size_t index() const { return index_; }
    void setIndex(size_t index) { index_ = index; }

private:
    size_t index_ = kNoIndex;
};

}  // namespace eng
