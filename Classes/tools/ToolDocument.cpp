/*
 * Loads a tool's scene document into a node and swaps its placeholder sprites for live nodes. The
 * functions keep no state between calls: load hands the loader to the caller, who passes it back
 * to replace. A bar made by menuOf can serve as the node that replace puts in.
 */
#include "tools/ToolDocument.h"

#include "engine/controls/BarItem.h"
#include "engine/controls/ButtonBar.h"
#include "scenedoc/CustomLHLoader.h"
#include "scenekit/LHSprite.h"
#include "ui/UIUtils.h"

std::unique_ptr<old::CustomLHLoader> ToolDocument::load(const std::string& path, eng::GraphNode* node) {
    auto loader = std::make_unique<old::CustomLHLoader>(path);
    // A document that failed to load leaves the node untouched, its content size included.
    if (!loader->isLoaded()) {
        return nullptr;
    }
    loader->addObjectsToWorld(nullptr, node);
    // The kit places sprites against the window's height; the tool's node is only the world's height.
    UIUtils::offsetLevelHelperSprites(loader.get());
    node->setContentSize(loader->gameWorldSize());
    return loader;
}

old::LHSprite* ToolDocument::sprite(const std::string& name) {
    return old::LHSprite::spriteWithName(name, kSheet, kSpriteDocument);
}

eng::ButtonBar* ToolDocument::menuOf(eng::BarItem* item) {
    eng::ButtonBar* bar = eng::ButtonBar::create();
    bar->setContentSize(item->contentSize());
    bar->setAnchor(eng::P2(0.5f, 0.5f));
    // With its corner on the bar's origin the item fills the bar exactly, so centring the bar
    // centres the item.
    item->setAnchor(eng::P2(0.f, 0.f));
    item->setPosition(0.f, 0.f);
    bar->addItem(item);
    return bar;
}

bool ToolDocument::replace(old::CustomLHLoader* loader, const std::string& name, eng::GraphNode* node,
                           eng::GraphNode* parent) {
    old::LHSprite* placeholder = loader ? loader->spriteWithUniqueName(name) : nullptr;
    // A null loader, an unknown name or a null node ends here, before anything is changed.
    if (placeholder == nullptr || node == nullptr) {
        return false;
    }
    UIUtils::replacePlaceholder(placeholder, node, parent, eng::P2(0.5f, 0.5f));
    return true;
}
