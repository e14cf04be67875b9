/*
 * Builds the lantern's button and a white plane the size of the window, then toggles that plane as
 * a tagged child of the running scene. The scene itself is the only record of whether the light is
 * on: the button, the tap listener and lightOn all look the tag up there, so no flag can fall out
 * of step with it.
 */
#include "tools/LanternLayer.h"

#include "engine/InputRouter.h"
#include "engine/PointerListener.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"
#include "engine/controls/ButtonBar.h"
#include "engine/controls/ImageBarItem.h"
#include "engine/render/FillPlane.h"
#include "scenedoc/CustomLHLoader.h"
#include "scenekit/LHSprite.h"
#include "tools/ToolDocument.h"

LanternLayer* LanternLayer::create() {
    return eng::make<LanternLayer>();
}

LanternLayer::LanternLayer() = default;

LanternLayer::~LanternLayer() {
    // Null when init stopped before creating the listener.
    if (touchListener_) {
        eng::Stage::instance()->input()->detach(touchListener_.get());
    }
}

bool LanternLayer::init() {
    if (!eng::Plane::init()) {
        return false;
    }
    setAnchorIgnored(false);
    loader_ = ToolDocument::load(kDocument, this);
    old::LHSprite* normal = ToolDocument::sprite("gtool_5_boton_1");
    old::LHSprite* pressed = ToolDocument::sprite("gtool_5_boton_2");
    // The button needs both sprites; if either is missing the document's own sprite stays in place
    // and init still succeeds.
    if (normal != nullptr && pressed != nullptr) {
        eng::ImageBarItem* button = eng::ImageBarItem::create(normal, pressed);
        button->setAction([this](eng::BarItem*) { onLanternButton(); });
        ToolDocument::replace(loader_.get(), "gtool_5_boton_1", ToolDocument::menuOf(button), this);
    }
    // Created once and held by light_, so the plane survives being removed from the scene and can
    // be added again.
    light_ = eng::FillPlane::create(eng::RGBA8(255, 255, 255, 255), eng::Stage::instance()->windowSize());
    light_->setPosition(0.f, 0.f);

    touchListener_ = eng::PointerListener::create();
    touchListener_->setSwallow(true);
    // Claims the touch, which is what lets the ended callback run.
    touchListener_->began = [](eng::Pointer*, eng::PointerEvent*) { return true; };
    touchListener_->ended = [](eng::Pointer*, eng::PointerEvent*) {
        eng::SceneRoot* scene = eng::Stage::instance()->running();
        if (scene != nullptr && scene->childByTag(kLightTag) != nullptr) {
            scene->removeChildByTag(kLightTag);
        }
    };
    eng::Stage::instance()->input()->attach(touchListener_.get(), this);
    return true;
}

void LanternLayer::onLanternButton() {
    eng::SceneRoot* scene = eng::Stage::instance()->running();
    if (scene == nullptr) {
        return;
    }
    // Looking the tag up first also keeps the plane from being added to the scene twice.
    if (scene->childByTag(kLightTag) != nullptr) {
        scene->removeChildByTag(kLightTag);
    } else {
        scene->addChild(light_.get(), kLightZ, kLightTag);
    }
}

bool LanternLayer::lightOn() {
    eng::SceneRoot* scene = eng::Stage::instance()->running();
    return scene != nullptr && scene->childByTag(kLightTag) != nullptr;
}
