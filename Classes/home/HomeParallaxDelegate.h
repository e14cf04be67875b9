#pragma once

#include "engine/Geometry.h"

namespace eng {
class GraphNode;
}
namespace old {
class LHSprite;
}
class ParallaxTrigger;

// Hears the home world's load and movement, and decides what each of its sprites becomes.
class HomeParallaxDelegate {
public:
    virtual ~HomeParallaxDelegate() = default;
    virtual void onParallaxBeginLoad() = 0;
    virtual void onParallaxProgressLoad(float progress) = 0;
    virtual void onParallaxFinishedLoad() = 0;
    // Asked once per sprite of the world's depth layers: the delegate may hide the sprite, hand back a
    // trigger to lay over it, or a node to put in its place (both outputs start as nullptr).
    virtual void onParallaxSpriteLoaded(old::LHSprite* sprite, ParallaxTrigger** trigger,
                                        eng::GraphNode** node) = 0;
    virtual void onParallaxDidMove(const eng::P2& /*position*/) {}
};
