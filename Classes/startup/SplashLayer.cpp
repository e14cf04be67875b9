/*
 * Fades in two logos on white, holds them, then replaces itself with a home scene made beforehand.
 * The constructor creates that scene and the dismissal closure, and init() lays out the logos.
 * onEnter() starts the motions, which end in scheduleDismiss(), while the end of a touch calls the
 * closure directly. Both routes share the _dismissed flag, so the one that comes second does
 * nothing.
 */
#include "startup/SplashLayer.h"

#include <algorithm>

#include "app/FrameServices.h"
#include "engine/BasicMotions.h"
#include "engine/CompositeMotions.h"
#include "engine/InstantMotions.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"
#include "engine/render/FillPlane.h"
#include "engine/render/ImageNode.h"
#include "home/HomeScene.h"
#include "startup/SplashLogoContainer.h"

namespace {

SplashLayer::HomeFactory& homeFactory() {
    static SplashLayer::HomeFactory factory;
    return factory;
}

}  // namespace

// Has to be called before a SplashLayer is constructed, because the constructor reads the factory
// once. Passing an empty function brings back the default, HomeScene::scene().
void SplashLayer::setHomeFactory(HomeFactory factory) {
    homeFactory() = std::move(factory);
}

SplashLayer::SplashLayer() {
    // Built now so that the home hub is ready the moment the splash ends.
    const HomeFactory& factory = homeFactory();
    _home = factory ? factory() : HomeScene::scene();
    _dismiss = [this]() {
        if (_dismissed) {
            return;
        }
        // Set before the replacement, so that a call arriving while it is under way already
        // returns above.
        _dismissed = true;
        if (_home) {
            eng::Stage::instance()->replace(_home.get());
        }
    };
}

SplashLayer::~SplashLayer() = default;

SplashLayer* SplashLayer::create() {
    return eng::make<SplashLayer>();
}

eng::SceneRoot* SplashLayer::scene() {
    eng::SceneRoot* scene = eng::SceneRoot::create();
    if (SplashLayer* layer = create()) {
        scene->addChild(layer);
    }
    return scene;
}

bool SplashLayer::init() {
    if (!BaseLayer::init()) {
        return false;
    }
    const eng::Sz win = contentSize();
    eng::FillPlane* white = eng::FillPlane::create(eng::RGBA8(255, 255, 255, 255), win);
    white->setPosition(0.f, 0.f);
    addChild(white);

    _logos = SplashLogoContainer::create();
    eng::ImageNode* logo1 = eng::ImageNode::createFromFile("splash_logo1.png");
    eng::ImageNode* logo2 = eng::ImageNode::createFromFile("splash_logo2.png");
    const eng::Sz s1 = logo1 ? logo1->contentSize() : eng::Sz();
    const eng::Sz s2 = logo2 ? logo2->contentSize() : eng::Sz();
    // The box spans both logos and the gap: widths of 100 and 150 give 100 + 20 + 150 = 270. The
    // first logo is then pinned to the left edge and the second to the right, which leaves the 20
    // between them.
    const eng::Sz box(s1.w + kLogoGap + s2.w, std::max(s1.h, s2.h));
    _logos->setContentSize(box);
    _logos->setAnchor(eng::P2(0.5f, 0.5f));
    _logos->setPosition(win.w * 0.5f, win.h * 0.5f);
    if (logo1) {
        logo1->setAnchor(eng::P2(0.f, 0.5f));
        logo1->setPosition(0.f, box.h * 0.5f);
        _logos->addChild(logo1);
    }
    if (logo2) {
        logo2->setAnchor(eng::P2(1.f, 0.5f));
        logo2->setPosition(box.w, box.h * 0.5f);
        _logos->addChild(logo2);
    }
    addChild(_logos);
    return true;
}

void SplashLayer::onEnter() {
    BaseLayer::onEnter();
    FrameServices::setRadioOverlayVisible(false);
    registerTouchEvents(true);
    // The fade runs up to 255, so it shows only if the logos start at 0.
    _logos->setOpacity(0);
    _logos->run(eng::make<eng::Chain>(std::vector<eng::Motion*>{
        eng::make<eng::FadeTo>(kFadeSeconds, uint8_t(255)), eng::make<eng::Wait>(kHoldSeconds),
        eng::make<eng::CallMotion>(std::function<void()>([this]() { scheduleDismiss(); }))}));
}

void SplashLayer::onExit() {
    FrameServices::setRadioOverlayVisible(true);
    registerTouchEvents(false);
    BaseLayer::onExit();
}

// Called by the last motion of the chain. It goes through the scheduler with no delay instead of
// calling the closure straight from that motion, which belongs to the scene about to be replaced.
void SplashLayer::scheduleDismiss() {
    once([this](float) { _dismiss(); }, kDismissKey, 0.f);
}

bool SplashLayer::onLayerTouchBegan(eng::Pointer*, eng::PointerEvent*) {
    return true;
}

void SplashLayer::onLayerTouchEnded(eng::Pointer*, eng::PointerEvent*) {
    _dismiss();
}
