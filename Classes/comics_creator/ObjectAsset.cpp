#include "comics_creator/ObjectAsset.h"

#include "comics_creator/Constants.h"
#include "comics_creator/TutorialTip.h"
#include "engine/Prefs.h"

namespace comicscreatorv2 {

ObjectAsset* ObjectAsset::create(const std::string& imagePath, AssetCategory* category) {
    return eng::make<ObjectAsset>(imagePath, category);
}

void ObjectAsset::onInsert() {
    runScaleAction(0.9f);
    if (!eng::Prefs::instance()->getBool(Constants::kGestureTutorialDefaultsKey)) {
        TutorialTipsHandler::getInstance()->showTip(TutorialTipsHandler::Kind::Gestures, this);
    }
}

void ObjectAsset::onBeforeRemove() {
    TutorialTipsHandler::getInstance()->hideTip(TutorialTipsHandler::Kind::Gestures, this);
    Asset::onBeforeRemove();
}

void ObjectAsset::onAssetDropBegin(eng::Pointer* touch, bool fromCanvas) {
    if (!fromCanvas) {
        Asset::onAssetDropBegin(touch, fromCanvas);
    }
}

void ObjectAsset::onGesture() {
    TutorialTipsHandler::getInstance()->hideTip(TutorialTipsHandler::Kind::Gestures, this);
    eng::Prefs::instance()->setBool(Constants::kGestureTutorialDefaultsKey, true);
}

}  // namespace comicscreatorv2
