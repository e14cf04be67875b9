#pragma once

#include <vector>

#include "engine/GraphNode.h"
#include "engine/Ptr.h"
#include "ui/CustomGradient.h"

// An endlessly scrolling two-colour shimmer: two gradients of the node's size, A to B below B to A, move
// down by one gradient height every half second; the one that leaves at the bottom goes back on top, so
// the bands join without a seam.
class MovingGradient : public eng::GraphNode {
public:
    static constexpr float kPeriod = 0.5f;

    static MovingGradient* create(const eng::RGBA8& colorA, const eng::RGBA8& colorB);
    bool init(const eng::RGBA8& colorA, const eng::RGBA8& colorB);
    using eng::GraphNode::init;

    void setContentSize(const eng::Sz& size) override;
    void onEnter() override;
    void onExit() override;
    void tick(float dt) override;

    // Bottom first.
    const std::vector<eng::Ptr<CustomGradient>>& gradients() const { return _gradients; }

private:
    static float anchorY(const eng::GraphNode* n);
    void stack();

    std::vector<eng::Ptr<CustomGradient>> _gradients;
};
