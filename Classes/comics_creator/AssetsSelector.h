#pragma once

#include <vector>

#include "engine/GraphNode.h"
#include "engine/PointerListener.h"
#include "engine/Ptr.h"

namespace eng {
class Pointer;
class PointerEvent;
class PointerListener;
}  // namespace eng

namespace comicscreatorv2 {

class Asset;
class AssetCategory;
class AssetsContainer;
class AssetsSelectorDelegate;

// The strip of the chosen category. A finger pulled down out of a thumbnail (more than 30 points,
// within 60 degrees of straight down) drags a new asset of that picture over the screen; a sideways
// pull scrolls the strip.
class AssetsSelector : public eng::GraphNode {
public:
    static constexpr float kPullDistance = 30.f;

    static AssetsSelector* create(const eng::Sz& size);
    using eng::GraphNode::init;
    bool init(const eng::Sz& size);

    void setDelegate(AssetsSelectorDelegate* delegate) { delegate_ = delegate; }
    void load(AssetCategory* category, bool animated);
    void unload();
    AssetsContainer* shownContainer() const { return shown_; }
    Asset* draggedAsset() const { return dragged_.get(); }

    void onEnter() override;
    void onExit() override;

private:
    bool touchBegan(eng::Pointer* touch, eng::PointerEvent* event);
    void touchMoved(eng::Pointer* touch, eng::PointerEvent* event);
    void touchEnded(eng::Pointer* touch, eng::PointerEvent* event);

    std::vector<eng::Ptr<AssetsContainer>> containers_;
    AssetsContainer* shown_ = nullptr;
    eng::Ptr<Asset> dragged_;
    AssetsSelectorDelegate* delegate_ = nullptr;
    eng::Ptr<eng::PointerListener> listener_;
};

}  // namespace comicscreatorv2
