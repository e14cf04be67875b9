/*
 * Ties a CompassReader to the layer's time in the tree and turns the arrow sprite with its
 * headings.
 */
#include "tools/CompassLayer.h"

#include "scenedoc/CustomLHLoader.h"
#include "scenekit/LHSprite.h"
#include "tools/CompassReader.h"
#include "tools/ToolDocument.h"

CompassLayer* CompassLayer::create() {
    return eng::make<CompassLayer>();
}

CompassLayer::CompassLayer() = default;

CompassLayer::~CompassLayer() = default;

bool CompassLayer::init() {
    if (!eng::Plane::init()) {
        return false;
    }
    setAnchorIgnored(false);
    loader_ = ToolDocument::load(kDocument, this);
    if (loader_) {
        arrow_ = loader_->spriteWithUniqueName("gtool_3_flecha");
    }
    // The reader gets a bare pointer to this layer as its delegate, and onEnter() and onExit() use
    // it unchecked, so init() must have succeeded first.
    reader_ = std::make_unique<CompassReader>(this);
    return true;
}

void CompassLayer::onEnter() {
    eng::Plane::onEnter();
    reader_->startCompassUpdate();
}

void CompassLayer::onExit() {
    reader_->stopCompassUpdate();
    eng::Plane::onExit();
}

void CompassLayer::onCompassUpdate(float headingDegrees) {
    if (arrow_) {
        arrow_->setRotation(headingDegrees);
    }
}
