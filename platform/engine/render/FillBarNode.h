#pragma once

#include "engine/GraphNode.h"
#include "engine/Ptr.h"
#include "engine/render/ImageNode.h"

namespace eng {

// A bar progress indicator over a sprite: shows the part of the sprite that the percentage uncovers, growing
// from `midpoint` (0..1 of the box) along the axes that `rate` selects ((1,0) fills left to right).
class FillBarNode : public GraphNode {
public:
    static FillBarNode* create(ImageNode* sprite);
    bool init(ImageNode* sprite);

    ImageNode* sprite() const { return sprite_.get(); }
    void setSprite(ImageNode* sprite);
    void setMidpoint(const P2& m) { midpoint_ = m; }
    const P2& midpoint() const { return midpoint_; }
    void setRate(const P2& r) { rate_ = r; }
    const P2& rate() const { return rate_; }
    // Clamped to 0..100.
    void setPercent(float percent);
    float percent() const { return percent_; }

    void draw(RenderQueue& queue, const Xform& world) override;

private:
    Ptr<ImageNode> sprite_;
    P2 midpoint_{0.f, 0.f};
    P2 rate_{1.f, 0.f};
    float percent_ = 0.f;
};

}  // namespace eng
