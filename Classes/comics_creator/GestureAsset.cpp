/*
 * Ties the two-finger tip to the asset's life: inserting shows it until a stored flag says the
 * gesture is known, and removal or the gesture itself hides it.
 */
#include "comics_creator/GestureAsset.h"

#include "comics_creator/Constants.h"
#include "comics_creator/TutorialTip.h"
#include "engine/Prefs.h"

namespace comicscreatorv2 {

void GestureAsset::onInsert() {
    runScaleAction(0.9f);
    if (!eng::Prefs::instance()->getBool(Constants::kGestureTutorialDefaultsKey)) {
        TutorialTipsHandler::getInstance()->showTip(TutorialTipsHandler::Kind::Gestures, this);
    }
}

void GestureAsset::onBeforeRemove() {
    TutorialTipsHandler::getInstance()->hideTip(TutorialTipsHandler::Kind::Gestures, this);
    Asset::onBeforeRemove();
}

void GestureAsset::onAssetDropBegin(eng::Pointer* touch, bool fromCanvas) {
    if (!fromCanvas) {
        Asset::onAssetDropBegin(touch, fromCanvas);
    }
}

void GestureAsset::onGesture() {
    TutorialTipsHandler::getInstance()->hideTip(TutorialTipsHandler::Kind::Gestures, this);
    // onInsert reads this flag, so assets inserted later come without the tip.
    eng::Prefs::instance()->setBool(Constants::kGestureTutorialDefaultsKey, true);
}

}  // namespace comicscreatorv2
