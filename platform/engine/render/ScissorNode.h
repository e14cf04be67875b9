#pragma once

#include "engine/GraphNode.h"

namespace eng {

// Clips its children to its own content box (its axis-aligned bounds in world space) with a scissor
// rectangle; nested scissor nodes intersect. Nodes with their own visit can do the same through
// RenderQueue::pushClip/popClip.
class ScissorNode : public GraphNode {
public:
    static ScissorNode* create(const Sz& size);
    bool init(const Sz& size);

    void setClipping(bool on) { clipping_ = on; }
    bool clipping() const { return clipping_; }

    void visit(RenderQueue& queue, const Xform& parentWorld) override;

private:
    bool clipping_ = true;
};

}  // namespace eng
