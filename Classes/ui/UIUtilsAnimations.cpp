/*
 * Builds three ready-made animations from nested motions: a spinner, an endless float and a hand
 * that hints at scrolling. The first and last start running here on a sprite of the common sheet
 * and give null if it is missing. The float is only returned, for the caller to run on a node.
 */
#include "ui/UIUtils.h"

#include "engine/BasicMotions.h"
#include "engine/CompositeMotions.h"
#include "engine/Easing.h"
#include "engine/InstantMotions.h"
#include "engine/Rand.h"
#include "scenekit/LHSprite.h"

old::LHSprite* UIUtils::modularLoading() {
    old::LHSprite* spinner = uiSprite("modular_loading");
    if (!spinner) {
        return nullptr;
    }
    spinner->setPosition(0.f, 0.f);
    // Half a turn per second, repeated, so a full turn takes two seconds.
    spinner->run(eng::make<eng::Forever>(eng::make<eng::TurnBy>(1.f, -180.f)));
    return spinner;
}

eng::Motion* UIUtils::floatAroundAction(const eng::P2& offsetA, const eng::P2& offsetB) {
    // Each leg draws its own random duration, so nodes started together fall out of step. The
    // offsets are relative and repeat: (0, 10) with (0, -10) returns to the start, but (0, 10)
    // with (0, -8) shifts the node by 2 each cycle.
    auto* a = eng::make<eng::EasedMotion>(eng::make<eng::MoveBy>(0.5f + eng::Rand::unit(), offsetA),
                                          eng::Curve::SineInOut, -1.f);
    auto* b = eng::make<eng::EasedMotion>(eng::make<eng::MoveBy>(0.5f + eng::Rand::unit(), offsetB),
                                          eng::Curve::SineInOut, -1.f);
    return eng::make<eng::Forever>(eng::make<eng::Chain>(std::vector<eng::Motion*>{a, b}));
}

eng::GraphNode* UIUtils::showScrollTip(eng::GraphNode* layer, const eng::P2& position, int direction) {
    if (!layer || (direction != kScrollTipHorizontal && direction != kScrollTipVertical)) {
        return nullptr;
    }
    const bool horizontal = direction == kScrollTipHorizontal;
    old::LHSprite* hand = uiSprite(horizontal ? "mano_h" : "mano_v");
    if (!hand) {
        return nullptr;
    }
    hand->setAnchor(horizontal ? eng::P2(1.f, 0.6f) : eng::P2(0.6f, 1.f));
    hand->setPosition(position);
    layer->addChild(hand, 2147483647);
    const eng::P2 axis = horizontal ? eng::P2(0.f, 1.f) : eng::P2(1.f, 0.f);
    auto* toLow = eng::make<eng::EasedMotion>(eng::make<eng::MoveTo>(0.8f, position - axis * 70.f),
                                              eng::Curve::BackOut, -1.f);
    auto* toHigh = eng::make<eng::EasedMotion>(eng::make<eng::MoveTo>(0.8f, position + axis * 70.f),
                                               eng::Curve::BackOut, -1.f);
    // One sway is two legs of 0.8 s, so four take 6.4 s, and the fade brings it to 6.7 s. The hand
    // then detaches itself, so a caller that keeps the returned pointer longer needs its own
    // reference.
    auto* sway = eng::make<eng::Loop>(eng::make<eng::Chain>(std::vector<eng::Motion*>{toLow, toHigh}), 4u);
    hand->run(eng::make<eng::Chain>(std::vector<eng::Motion*>{sway, eng::make<eng::FadeTo>(0.3f, uint8_t(0)),
                                                              eng::make<eng::DetachMotion>()}));
    return hand;
}
