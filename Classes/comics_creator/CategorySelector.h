#pragma once

#include "comics_creator/CategorySelectorDelegate.h"
#include "engine/GraphNode.h"
#include "engine/Ptr.h"

namespace comicscreatorv2 {

class AssetCategory;
class MainCategorySelector;
class SubCategorySelector;

// The main wheel with the subcategory ring behind it: a main category with subcategories shrinks the
// wheel and opens the ring; the others close it.
class CategorySelector : public eng::GraphNode,
                         public MainCategorySelectorDelegate,
                         public SubCategorySelectorDelegate {
public:
    static CategorySelector* create();
    bool init() override;

    void setDelegate(CategorySelectorDelegate* delegate) { delegate_ = delegate; }
    AssetCategory* selectedCategory() const;
    void showSubCategories(AssetCategory* parent, bool animated);
    void hideSubCategories(bool animated);
    MainCategorySelector* mainSelector() const { return main_.get(); }
    SubCategorySelector* subSelector() const { return sub_.get(); }

    void onMainCategorySelectorSelect(MainCategorySelector* selector, AssetCategory* category) override;
    void onSubCategorySelectorSelect(SubCategorySelector* selector, AssetCategory* category) override;

private:
    void select(AssetCategory* category, bool animated);

    eng::Ptr<MainCategorySelector> main_;
    eng::Ptr<SubCategorySelector> sub_;
    AssetCategory* mainCategory_ = nullptr;
    bool subsShown_ = false;
    CategorySelectorDelegate* delegate_ = nullptr;
};

}  // namespace comicscreatorv2
