/*
 * Puts a node where a marked placeholder sits. frameOf() copies the placeholder's geometry,
 * positionIn() turns one of its points into another node's space, and replace() uses both before
 * it detaches anything.
 */
#include "scenedoc/Placeholder.h"

#include "engine/GraphNode.h"
#include "engine/Ptr.h"

bool Placeholder::isPlaceholderName(const std::string& uniqueName) {
    const std::string suffix = kSuffix;
    // The size test comes first because the subtraction below would wrap for a shorter name.
    return uniqueName.size() >= suffix.size() &&
           uniqueName.compare(uniqueName.size() - suffix.size(), suffix.size(), suffix) == 0;
}

Placeholder::Frame Placeholder::frameOf(const eng::GraphNode* placeholder) {
    Frame f;
    if (placeholder == nullptr) {
        return f;
    }
    f.position = placeholder->position();
    f.anchor = placeholder->anchor();
    f.size = eng::Sz(placeholder->contentSize().w * placeholder->scaleX(),
                     placeholder->contentSize().h * placeholder->scaleY());
    f.z = placeholder->z();
    return f;
}

eng::P2 Placeholder::positionIn(const eng::GraphNode* placeholder, const eng::P2& anchor,
                                const eng::GraphNode* target) {
    const Frame f = frameOf(placeholder);
    // With position (100, 50), anchor (0.5, 0.5) and size 40 x 20, the point (0, 0) lies at (80,
    // 40). Rotation plays no part.
    eng::P2 p(f.position.x + (anchor.x - f.anchor.x) * f.size.w,
              f.position.y + (anchor.y - f.anchor.y) * f.size.h);
    if (const eng::GraphNode* parent = placeholder->parent()) {
        p = parent->toWorld(p);
    }
    return target != nullptr ? target->fromWorld(p) : p;
}

void Placeholder::replace(eng::GraphNode* placeholder, eng::GraphNode* node, eng::GraphNode* parent,
                          const eng::P2& anchor, unsigned options, bool remove) {
    if (placeholder == nullptr || node == nullptr || parent == nullptr) {
        return;
    }
    // Holds a reference, since leaving the old parent could release the last one.
    eng::Ptr<eng::GraphNode> keepNode(node);
    const Frame f = frameOf(placeholder);
    // Must run while the placeholder still has its parent, whose space the conversion starts from.
    node->setPosition(positionIn(placeholder, anchor, parent));
    node->setAnchor(anchor);
    const eng::Sz own = node->contentSize();
    // A side of zero would divide by zero, so such a node keeps its scale.
    if ((options & kScaleToSize) != 0 && own.w != 0.f && own.h != 0.f) {
        node->setScale(f.size.w / own.w, f.size.h / own.h);
    }
    if ((options & kSetContentSize) != 0) {
        node->setContentSize(f.size);
    }
    if (remove) {
        placeholder->removeFromParent();
    }
    if (node->parent() != nullptr) {
        node->removeFromParent(false);
    }
    parent->addChild(node, f.z);
}
