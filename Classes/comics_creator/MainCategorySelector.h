#pragma once

#include <utility>
#include <vector>

#include "comics_creator/WheelSelector.h"

class Button;

namespace comicscreatorv2 {

class AssetCategory;
class MainCategorySelectorDelegate;

// The wheel of the four main categories; the one at 3 o'clock is chosen. Tapping an icon turns the
// wheel to it.
class MainCategorySelector : public WheelSelector {
public:
    static constexpr float kItemRadius = 87.f;

    static MainCategorySelector* create();
    bool init() override;

    void setDelegate(MainCategorySelectorDelegate* delegate) { delegate_ = delegate; }
    size_t itemsCount() const override { return items_.size(); }
    void onItemSelect(size_t index) override;
    void onItemDeselect() override;
    void onUpdate() override;
    AssetCategory* selectedCategory() const;
    Button* item(size_t i) const { return items_[i].first; }

private:
    std::vector<std::pair<Button*, AssetCategory*>> items_;
    long selected_ = -1;
    MainCategorySelectorDelegate* delegate_ = nullptr;
};

}  // namespace comicscreatorv2
