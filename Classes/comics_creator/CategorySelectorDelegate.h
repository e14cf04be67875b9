/*
 * Callback interfaces through which three kinds of category selector report a chosen category.
 * Each call passes the selector along with the category, so one receiver can serve several
 * selectors; forward declarations suffice because only pointers are passed.
 */
#pragma once

namespace comicscreatorv2 {

class AssetCategory;
class CategorySelector;
class MainCategorySelector;
class SubCategorySelector;

class CategorySelectorDelegate {
public:
    virtual ~CategorySelectorDelegate() = default;
    virtual void onCategorySelectorSelect(CategorySelector* selector, AssetCategory* category) = 0;
};

class MainCategorySelectorDelegate {
public:
    virtual ~MainCategorySelectorDelegate() = default;
    virtual void onMainCategorySelectorSelect(MainCategorySelector* selector, AssetCategory* category) = 0;
};

class SubCategorySelectorDelegate {
public:
    virtual ~SubCategorySelectorDelegate() = default;
    virtual void onSubCategorySelectorSelect(SubCategorySelector* selector, AssetCategory* category) = 0;
};

}  // namespace comicscreatorv2
