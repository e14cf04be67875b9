#include "comics_creator/CharacterAsset.h"

#include "comics_creator/Constants.h"
#include "comics_creator/TutorialTip.h"
#include "engine/Prefs.h"

namespace comicscreatorv2 {

CharacterAsset* CharacterAsset::create(const std::string& imagePath, AssetCategory* category) {
    return eng::make<CharacterAsset>(imagePath, category);
}

void CharacterAsset::onInsert() {
    runScaleAction(0.9f);
    if (!eng::Prefs::instance()->getBool(Constants::kGestureTutorialDefaultsKey)) {
        TutorialTipsHandler::getInstance()->showTip(TutorialTipsHandler::Kind::Gestures, this);
    }
}

void CharacterAsset::onBeforeRemove() {
    TutorialTipsHandler::getInstance()->hideTip(TutorialTipsHandler::Kind::Gestures, this);
    Asset::onBeforeRemove();
}

void CharacterAsset::onAssetDropBegin(eng::Pointer* touch, bool fromCanvas) {
    if (!fromCanvas) {
        Asset::onAssetDropBegin(touch, fromCanvas);
    }
}

void CharacterAsset::onGesture() {
    TutorialTipsHandler::getInstance()->hideTip(TutorialTipsHandler::Kind::Gestures, this);
    eng::Prefs::instance()->setBool(Constants::kGestureTutorialDefaultsKey, true);
}

}  // namespace comicscreatorv2
