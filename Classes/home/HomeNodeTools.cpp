/*
 * Tests touches against nodes, moves anchors and builds an endless float motion, all without
 * keeping state. A touch goes from touchInNode to worldPointInNode, which checks the content box
 * first and asks alphaAt only for image nodes when pixels matter. alphaAt undoes flipping,
 * stretching, trimming and rotated storage, in that order, to find the texel behind a point.
 */
#include "home/HomeNodeTools.h"

#include <cmath>

#include "engine/GraphNode.h"
#include "engine/Pointer.h"
#include "engine/Rand.h"
#include "engine/Tween.h"
#include "engine/render/ImageNode.h"
#include "engine/render/ImageRegion.h"
#include "engine/render/Surface.h"

void HomeNodeTools::moveAnchorPoint(eng::GraphNode* node, const eng::P2& anchor) {
    if (node == nullptr) {
        return;
    }
    const eng::Sz& s = node->contentSize();
    const eng::P2 old = node->anchor();
    // The position makes up for the anchor change: on a node 100 wide, going from anchor x 0.5 to
    // 0 moves x by -50.
    node->setPosition(node->positionX() + s.w * (anchor.x - old.x),
                      node->positionY() + s.h * (anchor.y - old.y));
    node->setAnchor(anchor);
}

bool HomeNodeTools::worldPointInNode(const eng::P2& point, const eng::GraphNode* node, bool pixelCheck) {
    if (node == nullptr) {
        return false;
    }
    const eng::P2 local = node->fromWorld(point);
    const eng::Sz& s = node->contentSize();
    if (!eng::Box(0.f, 0.f, s.w, s.h).contains(local)) {
        return false;
    }
    if (!pixelCheck) {
        return true;
    }
    const auto* image = dynamic_cast<const eng::ImageNode*>(node);
    return image == nullptr || alphaAt(image, local) != 0;
}

bool HomeNodeTools::touchInNode(const eng::Pointer* touch, const eng::GraphNode* node, bool pixelCheck) {
    return touch != nullptr && worldPointInNode(touch->location(), node, pixelCheck);
}

int HomeNodeTools::alphaAt(const eng::ImageNode* node, const eng::P2& nodePoint) {
    // region() builds a frame on demand, so it is not const; the node itself is not changed.
    eng::ImageRegion* region = const_cast<eng::ImageNode*>(node)->region();
    // With no pixels to read, the point counts as transparent and the pixel check fails.
    if (region == nullptr || region->surface() == nullptr) {
        return 0;
    }
    const eng::Sz& size = node->contentSize();
    float x = node->flipX() ? size.w - nodePoint.x : nodePoint.x;
    float y = node->flipY() ? size.h - nodePoint.y : nodePoint.y;
    const eng::Box& rect = region->rect();
    const eng::Sz& original = region->originalSize();
    // The trimmed image is centred in the untrimmed size, moved by the offset (y up).
    const float left = (original.w - rect.size.w) * 0.5f + region->offset().x;
    const float bottom = (original.h - rect.size.h) * 0.5f + region->offset().y;
    // Content sizes other than the frame's stretch the image over the box.
    if (original.w > 0.f && original.h > 0.f) {
        // Comes before left is taken off, because left is in untrimmed units. An original width of
        // 100 shown at 200 turns x 150 into 75.
        x *= original.w / (size.w > 0.f ? size.w : original.w);
        y *= original.h / (size.h > 0.f ? size.h : original.h);
    }
    // With original width 100, trimmed width 60 and offset 5, left is 25, so x 75 gives u 50.
    const float u = x - left;
    const float vFromTop = rect.size.h - (y - bottom);
    // The trimmed-off margin has no texels. Excluding the upper bounds keeps the indices below
    // inside the frame.
    if (u < 0.f || vFromTop < 0.f || u >= rect.size.w || vFromTop >= rect.size.h) {
        return 0;
    }
    const int iu = static_cast<int>(std::floor(u));
    const int iv = static_cast<int>(std::floor(vFromTop));
    int tx = static_cast<int>(rect.origin.x) + iu;
    int ty = static_cast<int>(rect.origin.y) + iv;
    if (region->rotated()) {
        // Stored a quarter turn clockwise: upright (u, v) lies at (h - 1 - v, u) of the stored block.
        tx = static_cast<int>(rect.origin.x) + (static_cast<int>(rect.size.h) - 1 - iv);
        ty = static_cast<int>(rect.origin.y) + iu;
    }
    return region->surface()->texel(tx, ty).a;
}

eng::Motion* HomeNodeTools::floatAroundAction(const eng::P2& a, const eng::P2& b) {
    using namespace eng::tween;
    // The moves are relative, so the node returns to its start only when b is the reverse of a.
    eng::TimedMotion* first = moveBy(0.5f + eng::Rand::unit(), a);
    eng::TimedMotion* second = moveBy(0.5f + eng::Rand::unit(), b);
    return forever(chain({eased(first, eng::Curve::SineInOut), eased(second, eng::Curve::SineInOut)}));
}
