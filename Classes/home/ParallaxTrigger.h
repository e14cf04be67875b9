#pragma once

#include "engine/Counted.h"
#include "scenekit/LHSprite.h"

// A member operation of a trigger's target that takes the trigger's id.
using ParallaxTriggerHandler = void (eng::Counted::*)(int);

// An invisible document sprite laid over a part of the home world; firing it calls its target with its id.
// The target is not owned.
class ParallaxTrigger : public old::LHSprite {
public:
    bool init(eng::Counted* target, ParallaxTriggerHandler handler, int id);
    using old::LHSprite::init;

    void execute();
    int getId() const { return _id; }
    eng::Counted* getTarget() const { return _target; }

private:
    eng::Counted* _target = nullptr;
    ParallaxTriggerHandler _handler = nullptr;
    int _id = 0;
};
