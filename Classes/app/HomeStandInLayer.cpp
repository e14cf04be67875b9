/*
 * Shows one opaque, plain-coloured plane the size of the layer; scene() wraps it without a
 * transition and falls back to an empty BaseScene if the layer cannot be made.
 */
#include "app/HomeStandInLayer.h"

#include "app/BaseScene.h"
#include "engine/render/FillPlane.h"

HomeStandInLayer* HomeStandInLayer::create() {
    return eng::make<HomeStandInLayer>();
}

eng::SceneRoot* HomeStandInLayer::scene() {
    HomeStandInLayer* layer = create();
    return layer ? layer->baseScene() : BaseScene::create();
}

bool HomeStandInLayer::init() {
    if (!BaseLayer::init()) {
        return false;
    }
    setName(kName);
    addChild(eng::FillPlane::create(eng::RGBA8(126, 196, 235, 255), contentSize()));
    return true;
}
