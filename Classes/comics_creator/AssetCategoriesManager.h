#pragma once

#include <memory>
#include <vector>

#include "comics_creator/AssetCategory.h"

namespace comicscreatorv2 {

// The category tree, made on first use and kept for the process: characters (Tarvelo, Ovidra, pets,
// others), objects (transport, decoration, toys, miscellaneous), dialogs, backgrounds.
class AssetCategoriesManager {
public:
    static AssetCategoriesManager* getInstance();

    std::vector<AssetCategory*> getMainCategories() const;
    // Each main category, then its subcategories, before the next main one; null for an unknown tag.
    AssetCategory* categoryForTag(unsigned tag) const;

private:
    AssetCategoriesManager();
    std::vector<std::unique_ptr<AssetCategory>> main_;
};

}  // namespace comicscreatorv2
