#pragma once

#include "home/ParallaxTrigger.h"

// A trigger that follows a touch: pressed when the touch begins on it, released when it ends.
class ParallaxTouchableTrigger : public ParallaxTrigger {
public:
    virtual void onTouchBegan() {}
    // `cancelled` when the touch ended elsewhere, moved too far or was taken away.
    virtual void onTouchEnded(bool cancelled) = 0;
};
