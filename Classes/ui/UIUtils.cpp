#include "ui/UIUtils.h"

#include "engine/render/ImageNode.h"
#include "scenekit/LHSprite.h"

// Each job of UIUtils has its own UIUtils<Job>.cpp in this folder; here are only the shared instance, the
// common sheet's sprites that several jobs build on, and node copying.

UIUtils* UIUtils::sharedUtils() {
    static UIUtils* shared = new UIUtils();
    return shared;
}

old::LHSprite* UIUtils::uiSprite(const std::string& name) {
    return old::LHSprite::spriteWithName(name, kUISheet, kUISheetDocument);
}

eng::GraphNode* UIUtils::copy(eng::GraphNode* node, bool recursive) {
    if (!node) {
        return nullptr;
    }
    eng::GraphNode* out = nullptr;
    if (auto* image = dynamic_cast<eng::ImageNode*>(node)) {
        if (eng::ImageRegion* region = image->region()) {
            out = eng::ImageNode::createFromRegion(region);
        }
    }
    if (!out) {
        out = eng::GraphNode::create();
        out->setContentSize(node->contentSize());
    }
    out->setRotation(node->rotation());
    out->setScale(node->scaleX(), node->scaleY());
    out->setAnchor(node->anchor());
    out->setPosition(node->position());
    out->setZ(node->z());
    if (recursive) {
        for (eng::GraphNode* child : node->children()) {
            eng::GraphNode* c = copy(child, true);
            out->addChild(c, c->z());
        }
    }
    return out;
}
