#pragma once

#include "comics_creator/GestureAsset.h"

namespace comicscreatorv2 {

// A object on the page (the behaviour is GestureAsset's; the kind tells the document and the dumps).
class ObjectAsset : public GestureAsset {
public:
    static ObjectAsset* create(const std::string& imagePath, AssetCategory* category);
};

}  // namespace comicscreatorv2
