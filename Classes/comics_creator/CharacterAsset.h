#pragma once

#include "comics_creator/GestureAsset.h"

namespace comicscreatorv2 {

// A character on the page (the behaviour is GestureAsset's; the kind tells the document and the dumps).
class CharacterAsset : public GestureAsset {
public:
    static CharacterAsset* create(const std::string& imagePath, AssetCategory* category);
};

}  // namespace comicscreatorv2
