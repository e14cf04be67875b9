/*
 * Builds character assets through eng::make, handing on picture path and category unchanged.
 */
#include "comics_creator/CharacterAsset.h"

namespace comicscreatorv2 {

CharacterAsset* CharacterAsset::create(const std::string& imagePath, AssetCategory* category) {
    return eng::make<CharacterAsset>(imagePath, category);
}

}  // namespace comicscreatorv2
