/*
 * Creates an object asset from its picture path and category through eng::make.
 */
#include "comics_creator/ObjectAsset.h"

namespace comicscreatorv2 {

ObjectAsset* ObjectAsset::create(const std::string& imagePath, AssetCategory* category) {
    return eng::make<ObjectAsset>(imagePath, category);
}

}  // namespace comicscreatorv2
