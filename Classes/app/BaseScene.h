#pragma once

#include "engine/SceneRoot.h"

// The scene every full screen sits in, so that all screens share one known scene type.
class BaseScene : public eng::SceneRoot {
public:
    static BaseScene* create();
};
