/*
 * Declares the calls a grid makes as an item is pressed, then activated or given up, and finally
 * unselected.
 */
#pragma once

namespace eng {
class GraphNode;
}
class GridView;

// Hears the presses on a grid's items.
class GridViewDelegate {
public:
    virtual ~GridViewDelegate() = default;
    virtual void onSelectItem(GridView* grid, eng::GraphNode* item) = 0;
    virtual void onUnselectItem(GridView* grid, eng::GraphNode* item) = 0;
    virtual void onActivateItem(GridView* grid, eng::GraphNode* item) = 0;
};
