/*
 * Animates a node's scale in a straight line from its value at the start to a given target.
 */
#include "comics_creator/CustomScaleTo.h"

#include "comics_creator/Asset.h"
#include "engine/GraphNode.h"

namespace comicscreatorv2 {

CustomScaleTo* CustomScaleTo::create(float seconds, float sx, float sy) {
    return eng::make<CustomScaleTo>(seconds, sx, sy);
}

bool CustomScaleTo::init(float seconds, float sx, float sy) {
    toX_ = sx;
    toY_ = sy;
    return initTimed(seconds);
}

void CustomScaleTo::begin(eng::GraphNode* target) {
    eng::TimedMotion::begin(target);
    // Read when the motion starts, not when it is created, so earlier scale changes are respected.
    fromX_ = target->scaleX();
    fromY_ = target->scaleY();
}

void CustomScaleTo::at(float t) {
    // From 1 to 0, t = 0.25 gives 1 + (0 - 1) * 0.25 = 0.75.
    const float sx = fromX_ + (toX_ - fromX_) * t;
    const float sy = fromY_ + (toY_ - fromY_) * t;
    if (auto* asset = dynamic_cast<Asset*>(target())) {
        asset->setScaleUnclamped(sx, sy);
    } else {
        target()->setScale(sx, sy);
    }
}

eng::Motion* CustomScaleTo::clone() const {
    // The start scale is not copied, because begin reads it afresh.
    return create(duration_, toX_, toY_);
}

}  // namespace comicscreatorv2
