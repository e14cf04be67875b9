/*
 * Loads a scene document into a plane over a flat sky colour, hangs a progress bar near the
 * document's balloon and moves the document's parallax together with the plane. init() keeps the
 * loader, the parallax and the bar, which the other methods then use. Without a bar or a parallax,
 * the calls that need them skip that step.
 */
#include "home/ParallaxLoadingLayer.h"

#include "engine/render/FillBarNode.h"
#include "engine/render/FillPlane.h"
#include "scenedoc/CustomLHLoader.h"
#include "scenekit/DocParallax.h"
#include "scenekit/LHLayer.h"
#include "scenekit/LHSprite.h"
#include "ui/UIUtils.h"

ParallaxLoadingLayer* ParallaxLoadingLayer::create() {
    return create(kDocumentPath);
}

ParallaxLoadingLayer* ParallaxLoadingLayer::create(const std::string& documentPath) {
    return eng::make<ParallaxLoadingLayer>(documentPath);
}

ParallaxLoadingLayer::ParallaxLoadingLayer() = default;

ParallaxLoadingLayer::~ParallaxLoadingLayer() {
    if (_loader && _parallax != nullptr) {
        // The parallax is removed through the loader, so this has to come before the reset below.
        _loader->removeParallaxNode(_parallax, true);
    }
    _loader.reset();
}

bool ParallaxLoadingLayer::init() {
    return init(kDocumentPath);
}

bool ParallaxLoadingLayer::init(const std::string& documentPath) {
    if (!eng::Plane::init()) {
        return false;
    }
    addChild(eng::FillPlane::create(eng::RGBA8(0, 180, 220, 255), contentSize()));

    _loader = std::make_unique<old::CustomLHLoader>(documentPath);
    _loader->addObjectsToWorld(nullptr, this);
    if (eng::GraphNode* main = _loader->layerWithUniqueName("MAIN_LAYER")) {
        UIUtils::rearrangeLevel(main, 0);
    }
    _parallax = _loader->parallaxNodeWithUniqueName("Parallax");

    old::LHSprite* balloon = _loader->spriteWithUniqueName("loading_baloon");
    old::LHSprite* background = old::LHSprite::spriteWithName("progress_bkg_clean", kSheet, kSpriteDocument);
    if (balloon != nullptr && background != nullptr) {
        // For a balloon at y 400 and 200 high with a background 60 high, y is 400 - (100 - 30) =
        // 330, which the anchor below makes the background's top edge.
        background->setPosition(
            balloon->positionX(),
            balloon->positionY() - (balloon->contentSize().h * 0.5f - background->contentSize().h * 0.5f));
        background->setAnchor(eng::P2(0.5f, 1.f));
        eng::GraphNode* batch = balloon->parent();
        // The background goes beside the balloon's parent, not into it, and takes its z; with no
        // grandparent it goes into this layer.
        eng::GraphNode* holder = batch != nullptr && batch->parent() != nullptr ? batch->parent() : this;
        holder->addChild(background, batch != nullptr ? batch->z() : 0);

        if (old::LHSprite* barSprite =
                old::LHSprite::spriteWithName("progress_bar", kSheet, kSpriteDocument)) {
            _bar = eng::FillBarNode::create(barSprite);
            _bar->setMidpoint(eng::P2(0.f, 0.f));
            _bar->setRate(eng::P2(1.f, 0.f));
            _bar->setAnchor(eng::P2(0.f, 0.f));
            _bar->setPosition(20.f, 23.f);
            _bar->setPercent(0.f);
            background->addChild(_bar, 10);
        }
        if (old::LHSprite* frame =
                old::LHSprite::spriteWithName("progress_bar_fg", kSheet, kSpriteDocument)) {
            frame->setAnchor(eng::P2(0.f, 0.f));
            frame->setPosition(20.f, 23.f);
            background->addChild(frame, 15);
        }
    }
    setAnchor(eng::P2(0.f, 0.f));
    setAnchorIgnored(false);
    // Goes through the override, so the parallax found above is placed at the origin too.
    setPosition(eng::P2(0.f, 0.f));
    return true;
}

void ParallaxLoadingLayer::setProgress(float progress) {
    if (_bar != nullptr) {
        // The bar counts in percent: 0.25 is stored as 25, and getProgress() divides it back.
        _bar->setPercent(progress * 100.f);
    }
}

float ParallaxLoadingLayer::getProgress() const {
    return _bar != nullptr ? _bar->percent() / 100.f : 0.f;
}

void ParallaxLoadingLayer::setPosition(const eng::P2& point) {
    eng::Plane::setPosition(point);
    if (_parallax != nullptr) {
        _parallax->setPosition(point);
    }
}
