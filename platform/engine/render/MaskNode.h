#pragma once

#include "engine/GraphNode.h"
#include "engine/Ptr.h"

namespace eng {

// A clipping node: its content (its own drawing and its children) shows only where the stencil node, drawn
// in this node's space, has alpha above the threshold (0..1; 0 = wherever the stencil drew anything).
// Inverted, it shows only where the stencil does not. The stencil is not a child but enters and exits
// with this node. Without a stencil the content is drawn unclipped.
class MaskNode : public GraphNode {
public:
    static MaskNode* create(GraphNode* stencil);
    // A rectangular mask of `size` from this node's origin.
    static MaskNode* createRect(const Sz& size);
    bool init(GraphNode* stencil);

    void setStencil(GraphNode* stencil);
    GraphNode* stencil() const { return stencil_.get(); }
    void setAlphaThreshold(float t) { threshold_ = t; }
    float alphaThreshold() const { return threshold_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool inverted() const { return inverted_; }

    void visit(RenderQueue& queue, const Xform& parentWorld) override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;

private:
    Ptr<GraphNode> stencil_;
    float threshold_ = 0.f;
    bool inverted_ = false;
};

}  // namespace eng
