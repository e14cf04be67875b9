#pragma once

#include <vector>

#include "engine/Ptr.h"
#include "engine/controls/ScrollPane.h"

class GridViewDelegate;

// A vertical scroll view laying item nodes out in rows of equal cells, first row at the top. A touch on
// an item presses it; lifting the finger activates it, unless the finger moved more than 20 units first
// (the touch became a scroll).
class GridView : public eng::ScrollPane {
public:
    static constexpr float kPressSlop = 20.f;

    static GridView* create(const std::vector<eng::GraphNode*>& items, const eng::Sz& viewSize, int columns,
                            bool batch, bool spreadHorizontally, bool spreadVertically);
    bool initWithViewSize(const std::vector<eng::GraphNode*>& items, const eng::Sz& viewSize, int columns,
                          bool batch, bool spreadHorizontally, bool spreadVertically);

    // Not owned.
    void setDelegate(GridViewDelegate* delegate) { _delegate = delegate; }
    GridViewDelegate* delegate() const { return _delegate; }

    int columns() const { return _columns; }
    int rows() const { return _rows; }
    const eng::Sz& cellSize() const { return _cell; }
    eng::GraphNode* container() const { return content(); }
    eng::GraphNode* pressedItem() const { return _pressed.get(); }
    const std::vector<eng::Ptr<eng::GraphNode>>& items() const { return _items; }

    bool pointerBegan(eng::Pointer* pointer, eng::PointerEvent* event) override;
    void pointerMoved(eng::Pointer* pointer, eng::PointerEvent* event) override;
    void pointerEnded(eng::Pointer* pointer, eng::PointerEvent* event) override;
    void pointerCancelled(eng::Pointer* pointer, eng::PointerEvent* event) override;

private:
    eng::GraphNode* itemAt(const eng::Pointer* pointer) const;
    void unpress();

    std::vector<eng::Ptr<eng::GraphNode>> _items;
    int _columns = 1;
    int _rows = 0;
    eng::Sz _cell;
    GridViewDelegate* _delegate = nullptr;
    eng::Ptr<eng::GraphNode> _pressed;
    eng::P2 _pressStart;
};
