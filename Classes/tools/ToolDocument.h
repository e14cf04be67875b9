#pragma once

#include <memory>
#include <string>

#include "engine/Geometry.h"

namespace eng {
class BarItem;
class ButtonBar;
class GraphNode;
}  // namespace eng
namespace old {
class CustomLHLoader;
class LHSprite;
}  // namespace old

// What the five tools share: their documents are loaded into a node of the document's world size (y up
// from the node's bottom edge), and their buttons are document sprites replaced by one-item menus.
class ToolDocument {
public:
    static constexpr const char* kSpriteDocument = "tarvitools.pshs";
    static constexpr const char* kSheet = "interface";

    // Loads `path` into `node` and gives the node the world size; null when the document is missing.
    static std::unique_ptr<old::CustomLHLoader> load(const std::string& path, eng::GraphNode* node);
    // A sprite of the tools sheet; null when it is missing.
    static old::LHSprite* sprite(const std::string& name);
    // A menu holding only `item`, sized to it and anchored at its centre.
    static eng::ButtonBar* menuOf(eng::BarItem* item);
    // Replaces the document sprite `name` by `node` (centred on it); false when the sprite is missing.
    static bool replace(old::CustomLHLoader* loader, const std::string& name, eng::GraphNode* node,
                        eng::GraphNode* parent);
};
