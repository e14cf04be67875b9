#pragma once

#include "engine/Geometry.h"

#include <cstddef>

namespace eng {

class ListCell;
class ListPane;

// What a ListPane shows: how many cells, how big each one is, and the cell for an index (usually one taken
// from ListPane::reuse() and refilled).
class ListPaneSource {
public:
    virtual ~ListPaneSource() = default;
    virtual size_t cellCount(ListPane* pane) = 0;
    virtual Sz cellSize(ListPane* pane, size_t index) = 0;
    virtual ListCell* cellAt(ListPane* pane, size_t index) = 0;
};

}  // namespace eng
