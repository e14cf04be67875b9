/*
 * Makes the plain scene that BaseLayer::baseScene() puts a screen into.
 */
#include "app/BaseScene.h"

#include "engine/Counted.h"

BaseScene* BaseScene::create() {
    return eng::make<BaseScene>();
}
