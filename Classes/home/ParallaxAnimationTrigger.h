#pragma once

#include "engine/Ptr.h"
#include "home/ParallaxTouchableTrigger.h"

// A hotspot over an animated decoration: a tap plays the sprite's animation (or starts its path movement)
// and the trigger fires once when that ends. Taps while it plays are ignored.
class ParallaxAnimationTrigger : public ParallaxTouchableTrigger {
public:
    static ParallaxAnimationTrigger* create(eng::Counted* target, ParallaxTriggerHandler handler, int id,
                                            old::LHSprite* sprite);
    bool init(eng::Counted* target, ParallaxTriggerHandler handler, int id, old::LHSprite* sprite);
    using ParallaxTrigger::init;
    ~ParallaxAnimationTrigger() override;

    old::LHSprite* getAnimationSprite() const { return _sprite.get(); }
    bool isPlaying() const { return _playing; }

    void onTouchEnded(bool cancelled) override;
    void animationEndedCallback(eng::Counted* sender);

private:
    eng::Ptr<old::LHSprite> _sprite;
    bool _playing = false;
};
