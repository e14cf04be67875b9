/*
 * Builds the two-level category tree once and hands out raw pointers into it. The manager owns the
 * main categories and each of those owns its subcategories, so callers must not delete what they
 * get.
 */
#include "comics_creator/AssetCategoriesManager.h"

#include "comics_creator/AssetCategories.h"

namespace comicscreatorv2 {

AssetCategoriesManager* AssetCategoriesManager::getInstance() {
    // The static is a plain pointer, so no destructor takes the tree down at exit while other
    // statics may still use its categories.
    static AssetCategoriesManager* instance = new AssetCategoriesManager();
    return instance;
}

AssetCategoriesManager::AssetCategoriesManager() {
    main_.push_back(std::make_unique<CharactersCategory>());
    main_.push_back(std::make_unique<ObjectsCategory>());
    main_.push_back(std::make_unique<DialogCategory>());
    main_.push_back(std::make_unique<BackgroundsCategory>());
}

std::vector<AssetCategory*> AssetCategoriesManager::getMainCategories() const {
    std::vector<AssetCategory*> out;
    for (const auto& c : main_) {
        out.push_back(c.get());
    }
    return out;
}

// Looks two levels deep, so a category nested below a subcategory would not be found. If two
// categories shared a tag, the first in tree order would win.
AssetCategory* AssetCategoriesManager::categoryForTag(unsigned tag) const {
    for (const auto& c : main_) {
        if (c->getTag() == tag) {
            return c.get();
        }
        for (AssetCategory* sub : c->getSubcategories()) {
            if (sub->getTag() == tag) {
                return sub;
            }
        }
    }
    return nullptr;
}

}  // namespace comicscreatorv2
