#pragma once

#include <cstdint>

#include "events/FutureAction.h"

// Fades its node in from transparent to the opacity it had, over 0.4 seconds.
class FadeFutureAction : public FutureAction {
public:
    static FadeFutureAction* create();

    void prepareForAction() override;
    eng::Motion* getAction() override;

private:
    uint8_t _savedOpacity = 255;
};
