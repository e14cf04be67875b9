#pragma once

#include "engine/controls/ScrollPaneListener.h"

namespace eng {

class ListCell;
class ListPane;

// Touches on a ListPane's cells: pressed when a touch begins on a cell, released when that touch ends or
// strays, tapped when it ends on the cell without having strayed.
class ListPaneListener : public ScrollPaneListener {
public:
    virtual void cellTapped(ListPane*, ListCell*) {}
    virtual void cellPressed(ListPane*, ListCell*) {}
    virtual void cellReleased(ListPane*, ListCell*) {}
};

}  // namespace eng
