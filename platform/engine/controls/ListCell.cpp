/*
 * Sets up cells whose position ignores the anchor, matching the corner origins ListPane assigns.
 */
#include "engine/controls/ListCell.h"

namespace eng {

ListCell* ListCell::create() {
    return make<ListCell>();
}

bool ListCell::init() {
    if (!GraphNode::init()) {
        return false;
    }
    setAnchorIgnored(true);
    return true;
}

}  // namespace eng
