#pragma once

#include "engine/GraphNode.h"
#include "engine/Ptr.h"
#include "engine/render/Surface.h"

#include <string>

namespace eng {

// A sprite batch: children are image nodes of one surface, drawn together in one geometry call.
class ImageGroup : public GraphNode {
public:
    static ImageGroup* create(Surface* surface);
    static ImageGroup* createFromFile(const std::string& name);
    bool init(Surface* surface);

    Surface* surface() const { return surface_.get(); }

    // Takes image nodes of the group's surface (or without one) only; anything else is refused with a log
    // line, since the group could not draw it in its single pass.
    void addChild(GraphNode* child, int z, int tag, const std::string& name) override;
    using GraphNode::addChild;

private:
    Ptr<Surface> surface_;
};

}  // namespace eng
