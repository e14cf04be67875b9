/*
 * Adapts scenes laid out 1024 points wide to the real window. The rearrange functions do nothing
 * at that width. Otherwise they read a sprite's current x and overwrite it, so each should run
 * once per laid-out scene, as a second run would shift the sprites again. The remaining helpers
 * stretch a node over the window, shift a loader's sprites vertically and change an anchor.
 */
#include "ui/UIUtils.h"

#include <cmath>

#include "engine/Stage.h"
#include "scenekit/LHBatch.h"
#include "scenekit/LHLayer.h"
#include "scenekit/LHSprite.h"
#include "scenekit/LevelHelperLoader.h"

namespace {

constexpr float kDesignWidth = 1024.f;

bool sameWidth(float w) {
    return std::fabs(w - kDesignWidth) < 0.001f;
}

old::LHSprite* findSprite(eng::GraphNode* root, const std::string& name) {
    if (!root) {
        return nullptr;
    }
    // A layer's own lookup is final for its subtree, even when it finds nothing. Other nodes are
    // searched depth first, each child before its descendants, and the first match wins.
    if (auto* layer = dynamic_cast<old::LHLayer*>(root)) {
        return layer->spriteWithUniqueName(name);
    }
    for (eng::GraphNode* child : root->children()) {
        if (auto* sprite = dynamic_cast<old::LHSprite*>(child)) {
            if (sprite->uniqueName() == name) {
                return sprite;
            }
        }
        if (old::LHSprite* found = findSprite(child, name)) {
            return found;
        }
    }
    return nullptr;
}

float proportionalX(float x) {
    // At a window width of 1280, x = 512 becomes 512 / 1024 * 1280 = 640.
    return x / kDesignWidth * UIUtils::designWidth();
}

}  // namespace

eng::Sz UIUtils::originalDesignSize() {
    return eng::Sz(1024.f, 768.f);
}

float UIUtils::designWidth() {
    return eng::Stage::instance()->windowSize().w;
}

void UIUtils::scaleToScreenSize(eng::GraphNode* node) {
    if (!node) {
        return;
    }
    const eng::Sz win = eng::Stage::instance()->windowSize();
    const eng::Sz s = node->contentSize();
    // Each axis is stretched by itself, so proportions can change. An axis of size zero keeps its
    // scale, which avoids a division by zero.
    if (s.w > 0.f) {
        node->setScaleX(win.w / s.w);
    }
    if (s.h > 0.f) {
        node->setScaleY(win.h / s.h);
    }
    node->setAnchor(eng::P2(0.5f, 0.5f));
    node->setPosition(win.w * 0.5f, win.h * 0.5f);
}

void UIUtils::rearrangeLevel(eng::GraphNode* layer, int type) {
    if (!layer || layer->childCount() == 0 || sameWidth(designWidth())) {
        return;
    }
    const float w = designWidth();
    for (eng::GraphNode* child : layer->children()) {
        // Only sprites inside a batch that is a direct child of the layer are moved; other
        // children keep their place.
        auto* batch = dynamic_cast<old::LHBatch*>(child);
        if (!batch || batch->childCount() == 0) {
            continue;
        }
        for (eng::GraphNode* sprite : batch->children()) {
            // At width 1280 a sprite at x = 100 goes to 125 when proportional and to 100 + 128 =
            // 228 when centred. Another type moves nothing.
            if (type == kRearrangeProportional) {
                sprite->setPositionX(sprite->positionX() / kDesignWidth * w);
            } else if (type == kRearrangeCentered) {
                sprite->setPositionX(sprite->positionX() + (w - kDesignWidth) * 0.5f);
            }
        }
    }
}

void UIUtils::rearrangeSprite(eng::GraphNode* layer, const std::string& name) {
    if (!layer || layer->childCount() == 0 || sameWidth(designWidth())) {
        return;
    }
    if (old::LHSprite* sprite = findSprite(layer, name)) {
        sprite->setPositionX(proportionalX(sprite->positionX()));
    }
}

void UIUtils::rearrangeLevelAnchored(eng::GraphNode* layer, const std::string& name,
                                     const std::vector<std::string>& others) {
    if (!layer || layer->childCount() == 0 || sameWidth(designWidth())) {
        return;
    }
    old::LHSprite* lead = findSprite(layer, name);
    if (!lead) {
        return;
    }
    const float oldX = lead->positionX();
    // Only the lead sprite is placed proportionally; the others take over its shift, so their
    // distances to it survive. At width 1280 a lead at 800 moves by 200 to 1000, and a companion
    // at 850 goes to 1050. A name listed twice in others is shifted twice.
    const float dx = proportionalX(oldX) - oldX;
    lead->setPositionX(oldX + dx);
    for (const std::string& other : others) {
        if (old::LHSprite* sprite = findSprite(layer, other)) {
            sprite->setPositionX(sprite->positionX() + dx);
        }
    }
}

void UIUtils::offsetLevelHelperSprites(old::LevelHelperLoader* loader) {
    if (!loader) {
        return;
    }
    // A window 800 high over a world 768 high gives 32, and every sprite goes down by that much. A
    // lower window gives a negative value and moves them up. Calling this twice shifts twice.
    const float dy = eng::Stage::instance()->windowSize().h - loader->gameWorldSize().h;
    for (old::LHSprite* sprite : loader->allSprites()) {
        sprite->setPositionY(sprite->positionY() - dy);
    }
}

void UIUtils::moveAnchorPoint(eng::GraphNode* node, const eng::P2& anchor) {
    if (!node) {
        return;
    }
    const eng::Sz s = node->contentSize();
    const eng::P2 old = node->anchor();
    // The position makes up for the new anchor, so an unscaled, unrotated node stays where it is
    // seen: 100 wide, going from anchor x 0 to 0.5, its x grows by 50.
    node->setPosition(node->positionX() + s.w * (anchor.x - old.x),
                      node->positionY() + s.h * (anchor.y - old.y));
    node->setAnchor(anchor);
}
