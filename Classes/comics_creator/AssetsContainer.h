#pragma once

#include <vector>

#include "comics_creator/AssetFilename.h"
#include "engine/GraphNode.h"
#include "engine/Ptr.h"

class Scrollbar;

namespace eng {
class Pointer;
class PointerEvent;
class ScrollPane;
}  // namespace eng

namespace comicscreatorv2 {

class Asset;
class AssetCategory;
class AssetPlaceholder;

// The horizontal strip of a category's thumbnails, one square cell of the strip's height each, with a
// scroll bar. Every frame it loads the cells in view and unloads the others, so a folder of forty
// pictures holds only the few textures on screen.
class AssetsContainer : public eng::GraphNode {
public:
    static AssetsContainer* create(const eng::Sz& size, AssetCategory* category);
    using eng::GraphNode::init;
    bool init(const eng::Sz& size, AssetCategory* category);

    // The category's pictures in the host's listing order: files below the assets root + folder that
    // exist, each with its thumbnail from "thumbs/" when there is one. Empty for a parent category.
    static std::vector<AssetFilename> assetsFilenamesForCategory(AssetCategory* category);

    // A new asset of the picture under the touch (the whole cell counts), autoreleased; null when the
    // touch is on no cell in view or the picture cannot be loaded.
    Asset* assetForTouch(eng::Pointer* touch);
    // Ends the strip's scrolling by a touch that the category selector takes over.
    void forceTouchEnded(eng::Pointer* touch, eng::PointerEvent* event);
    void unload();
    AssetCategory* getCategory() const { return category_; }
    const std::vector<eng::Ptr<AssetPlaceholder>>& placeholders() const { return placeholders_; }
    eng::ScrollPane* scrollPane() const { return scroll_.get(); }
    Scrollbar* scrollbar() const { return scrollbar_.get(); }

    void onEnter() override;
    void onExit() override;
    void tick(float dt) override;

private:
    eng::Box worldBox(eng::GraphNode* node) const;

    AssetCategory* category_ = nullptr;
    eng::Ptr<eng::ScrollPane> scroll_;
    eng::Ptr<eng::GraphNode> container_;
    eng::Ptr<Scrollbar> scrollbar_;
    std::vector<eng::Ptr<AssetPlaceholder>> placeholders_;
};

}  // namespace comicscreatorv2
