#include "comics_creator/CharacterAsset.h"

#include "comics_creator/Constants.h"
#include "engine/Prefs.h"

namespace comicscreatorv2 {

CharacterAsset* CharacterAsset::create(const std::string& imagePath, AssetCategory* category) {
    return eng::make<CharacterAsset>(imagePath, category);
}

void CharacterAsset::onInsert() {
    runScaleAction(0.9f);
}

void CharacterAsset::onAssetDropBegin(eng::Pointer* touch, bool fromCanvas) {
    if (!fromCanvas) {
        Asset::onAssetDropBegin(touch, fromCanvas);
    }
}

void CharacterAsset::onGesture() {
    eng::Prefs::instance()->setBool(Constants::kGestureTutorialDefaultsKey, true);
}

}  // namespace comicscreatorv2
