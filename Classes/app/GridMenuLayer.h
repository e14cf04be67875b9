#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/BaseLayer.h"
#include "ui/GridViewDelegate.h"

namespace old {
class CustomLHLoader;
}
class GridView;

// A full screen with a title, a close button and a grid of items under it; subclasses give the title
// and the items and hear the presses.
class GridMenuLayer : public BaseLayer, public GridViewDelegate {
public:
    static constexpr const char* kDocument = "levels/grid_menu.plhs";

    GridMenuLayer();
    ~GridMenuLayer() override;
    bool init() override;

    virtual std::string getTitle() = 0;
    // New item nodes, each shown in one grid cell.
    virtual std::vector<eng::GraphNode*> getGridItems() = 0;
    virtual int getGridColumns() { return 4; }
    void onSelectItem(GridView*, eng::GraphNode*) override {}
    void onUnselectItem(GridView*, eng::GraphNode*) override {}
    void onActivateItem(GridView*, eng::GraphNode*) override {}

    // Rebuilds the grid from getGridItems().
    void reloadGrid();
    eng::GraphNode* gridContainer() const { return _gridContainer; }
    GridView* gridView() const { return _grid; }
    old::CustomLHLoader* loader() const { return _loader.get(); }

private:
    std::unique_ptr<old::CustomLHLoader> _loader;
    eng::GraphNode* _gridContainer = nullptr;
    GridView* _grid = nullptr;
};
