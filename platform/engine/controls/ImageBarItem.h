#pragma once

#include "engine/Ptr.h"
#include "engine/controls/BarItem.h"

namespace eng {

// An item shown by arbitrary nodes: the normal image, and optionally a pressed and a disabled one. The
// images become children placed at the item's corner; the item takes the normal image's size as drawn
// (its content size times its scale), so stretched images hit where they are seen.
class ImageBarItem : public BarItem {
public:
    static ImageBarItem* create(GraphNode* normal, GraphNode* pressed = nullptr,
                                GraphNode* disabled = nullptr);
    bool init(GraphNode* normal, GraphNode* pressed, GraphNode* disabled);

    void setNormal(GraphNode* node);
    void setPressed(GraphNode* node);
    void setDisabled(GraphNode* node);
    GraphNode* normal() const { return normal_.get(); }
    GraphNode* pressed() const { return pressed_.get(); }
    GraphNode* disabled() const { return disabled_.get(); }

protected:
    void refreshLook() override;

private:
    void swapImage(Ptr<GraphNode>& slot, GraphNode* node);

    Ptr<GraphNode> normal_;
    Ptr<GraphNode> pressed_;
    Ptr<GraphNode> disabled_;
};

}  // namespace eng
