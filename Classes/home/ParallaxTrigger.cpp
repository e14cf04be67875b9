#include "home/ParallaxTrigger.h"

#include "engine/Ptr.h"

bool ParallaxTrigger::init(eng::Counted* target, ParallaxTriggerHandler handler, int id) {
    if (!old::LHSprite::init()) {
        return false;
    }
    _target = target;
    _handler = handler;
    _id = id;
    return true;
}

void ParallaxTrigger::execute() {
    if (_target == nullptr || _handler == nullptr) {
        return;
    }
    // The target may drop this trigger (or the whole world) from inside the call.
    eng::Ptr<ParallaxTrigger> keep(this);
    (_target->*_handler)(_id);
}
