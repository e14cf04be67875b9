/*
 * Renders a single node into an offscreen target and returns the colour under a point. readPixel
 * turns away a null node, an empty size or a point outside, then neutralises the node's transform,
 * draws, reads the pixel and puts the transform back. The result also stays in _color, which
 * lastColor hands out.
 */
#include "ui/NodePixelReader.h"

#include <algorithm>
#include <cmath>

#include "engine/GraphNode.h"
#include "engine/Ptr.h"
#include "engine/Stage.h"
#include "engine/render/OffscreenTarget.h"

NodePixelReader* NodePixelReader::create() {
    return eng::make<NodePixelReader>();
}

eng::RGBA8 NodePixelReader::readPixel(eng::GraphNode* node, const eng::P2& point) {
    // Cleared first, so that every early return, or a target that fails to begin, leaves
    // transparent black instead of the previous colour.
    _color = eng::RGBA8(0, 0, 0, 0);
    if (node == nullptr) {
        return _color;
    }
    const eng::Sz size = node->contentSize();
    if (size.w <= 0.f || size.h <= 0.f || !eng::Box(0.f, 0.f, size.w, size.h).contains(point)) {
        return _color;
    }
    const float scale = eng::Stage::instance()->contentScale();
    eng::Ptr<eng::OffscreenTarget> target(eng::OffscreenTarget::create(size.w, size.h));
    if (!target) {
        return _color;
    }
    eng::Ptr<eng::GraphNode> keep(node);
    const eng::P2 position = node->position();
    const eng::P2 anchor = node->anchor();
    const float sx = node->scaleX();
    const float sy = node->scaleY();
    const float rotation = node->rotation();
    // With these four neutral, the node's space coincides with the target's, so `point` needs only
    // the content scale to become a pixel.
    node->setPosition(0.f, 0.f);
    node->setAnchor(eng::P2(0.f, 0.f));
    node->setScale(1.f, 1.f);
    node->setRotation(0.f);
    if (target->beginWithClear(eng::RGBAf(0.f, 0.f, 0.f, 0.f))) {
        target->draw(node);
        target->end();
        // A point on the far edge belongs to the last pixel.
        const int px = std::min(static_cast<int>(point.x * scale), target->pixelWidth() - 1);
        const int py = std::min(static_cast<int>(point.y * scale), target->pixelHeight() - 1);
        _color = target->readPixel(px, py);
    }
    node->setPosition(position);
    node->setAnchor(anchor);
    node->setScale(sx, sy);
    node->setRotation(rotation);
    return _color;
}
