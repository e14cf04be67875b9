/*
 * Holds what the categories share: icon names, the folder derived from the tag, and the step from
 * a picture path to an asset of the right class.
 */
#include "comics_creator/AssetCategory.h"

#include "comics_creator/BackgroundAsset.h"
#include "comics_creator/CategoryTags.h"
#include "comics_creator/CharacterAsset.h"
#include "comics_creator/DialogAsset.h"
#include "comics_creator/ObjectAsset.h"

namespace comicscreatorv2 {

// Icon names come without an extension: "ui_category_text" gives "ui_category_text.png" and
// "ui_category_text_selected.png".
AssetCategory::AssetCategory(unsigned tag, AssetKind kind, std::string icon)
    : tag_(tag), kind_(kind), icon_(icon + ".png"), iconSelected_(icon + "_selected.png") {}

AssetCategory::~AssetCategory() = default;

std::vector<AssetCategory*> AssetCategory::getSubcategories() const {
    std::vector<AssetCategory*> out;
    out.reserve(subcategories_.size());
    for (const auto& sub : subcategories_) {
        out.push_back(sub.get());
    }
    return out;
}

std::string AssetCategory::getResourcesFolder() const {
    return categoryFolder(tag_);
}

// The switch has no default, so compilers can warn when a new AssetKind has no case here; the null
// after it covers a value outside the enum.
Asset* AssetCategory::createAsset(const std::string& imagePath) {
    switch (kind_) {
        case AssetKind::Background:
            return BackgroundAsset::create(imagePath, this);
        case AssetKind::Character:
            return CharacterAsset::create(imagePath, this);
        case AssetKind::Object:
            return ObjectAsset::create(imagePath, this);
        case AssetKind::Dialog:
            return DialogAsset::create(imagePath, this);
    }
    return nullptr;
}

}  // namespace comicscreatorv2
