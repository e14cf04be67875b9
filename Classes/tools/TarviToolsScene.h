#pragma once

#include <vector>

#include "app/BaseLayer.h"
#include "engine/Ptr.h"
#include "ui/GridViewDelegate.h"

namespace eng {
class SceneRoot;
}
class CalculatorLayer;
class ClockLayer;
class CompassLayer;
class GridView;
class LanternLayer;
class NotesLayer;

// The tools screen: a menu of the tools on the left and the chosen tool to its right. The five tools are
// made once with the screen and only move in and out of the tool area, so each keeps its state while
// another one is shown.
class TarviToolsScene : public BaseLayer, public GridViewDelegate {
public:
    enum Tool { kToolCompass = 0, kToolClock = 1, kToolCalculator = 2, kToolNotes = 3, kToolLantern = 4 };
    static constexpr float kMenuWidth = 250.f;

    static eng::SceneRoot* scene();
    static TarviToolsScene* create();
    TarviToolsScene();
    ~TarviToolsScene() override;
    bool init() override;

    void onSelectItem(GridView*, eng::GraphNode*) override {}
    void onUnselectItem(GridView*, eng::GraphNode*) override {}
    void onActivateItem(GridView* grid, eng::GraphNode* item) override;
    // Shows the tool of that tag (what a press on its menu entry does).
    void showTool(int tag);
    void closeCallback();

    void onEnter() override;

    GridView* menu() const { return grid_; }
    eng::GraphNode* toolArea() const { return toolArea_.get(); }
    eng::GraphNode* toolLayer(int tag) const;
    // The tool in the tool area, -1 when none.
    int shownTool() const;

private:
    eng::GraphNode* menuEntry(int tag);

    GridView* grid_ = nullptr;
    eng::Ptr<eng::GraphNode> toolArea_;
    std::vector<eng::Ptr<eng::GraphNode>> tools_;  // by tag
};
