#pragma once

#include <utility>
#include <vector>

#include "engine/GraphNode.h"
#include "engine/Ptr.h"

class ToggleButton;
class ToggleButtonGroup;

namespace comicscreatorv2 {

class AssetCategory;
class SubCategorySelectorDelegate;

// The ring around the main wheel with up to four subcategory toggles on its right side.
class SubCategorySelector : public eng::GraphNode {
public:
    static SubCategorySelector* create();
    bool init() override;

    void setDelegate(SubCategorySelectorDelegate* delegate) { delegate_ = delegate; }
    // Replaces the toggles and selects the first (without telling the delegate).
    void loadCategories(const std::vector<AssetCategory*>& categories);
    AssetCategory* selectedCategory() const { return selected_; }
    size_t buttonCount() const { return buttons_.size(); }
    ToggleButton* button(size_t i) const { return buttons_[i].first; }

private:
    eng::Ptr<eng::GraphNode> holder_;
    eng::Ptr<ToggleButtonGroup> group_;
    std::vector<std::pair<ToggleButton*, AssetCategory*>> buttons_;
    AssetCategory* selected_ = nullptr;
    SubCategorySelectorDelegate* delegate_ = nullptr;
};

}  // namespace comicscreatorv2
