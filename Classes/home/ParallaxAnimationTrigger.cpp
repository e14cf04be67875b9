/*
 * Starts a sprite's animation or path movement on a tap and holds back the trigger's call until
 * the sprite reports the end through the one callback that init() registers for both.
 */
#include "home/ParallaxAnimationTrigger.h"

ParallaxAnimationTrigger* ParallaxAnimationTrigger::create(eng::Counted* target,
                                                           ParallaxTriggerHandler handler, int id,
                                                           old::LHSprite* sprite) {
    return eng::make<ParallaxAnimationTrigger>(target, handler, id, sprite);
}

bool ParallaxAnimationTrigger::init(eng::Counted* target, ParallaxTriggerHandler handler, int id,
                                    old::LHSprite* sprite) {
    if (sprite == nullptr || !ParallaxTrigger::init(target, handler, id)) {
        return false;
    }
    _sprite = sprite;
    const auto ended = static_cast<eng::Handler>(&ParallaxAnimationTrigger::animationEndedCallback);
    sprite->setAnimationHasEndedObserver(this, ended);
    sprite->setPathMovementHasEndedObserver(this, ended);
    return true;
}

ParallaxAnimationTrigger::~ParallaxAnimationTrigger() {
    // _sprite stays null when init() fails, and then there are no observers to remove.
    if (_sprite) {
        _sprite->removeAnimationHasEndedObserver();
        _sprite->removePathMovementHasEndedObserver();
    }
}

void ParallaxAnimationTrigger::onTouchEnded(bool cancelled) {
    if (cancelled) {
        return;
    }
    // An animation wins over a path: the path is started only when the sprite has no animation
    // name.
    if (!_sprite->animationName().empty()) {
        if (!_playing) {
            _playing = true;
            _sprite->restartAnimation();
            _sprite->playAnimation();
        }
    } else if (!_sprite->pathUniqueName().empty()) {
        _sprite->startPathMovement();
    }
}

void ParallaxAnimationTrigger::animationEndedCallback(eng::Counted* /*sender*/) {
    // Cleared first, so the handler sees isPlaying() false; nothing follows execute(), since its
    // target may drop this trigger.
    _playing = false;
    execute();
}
