#pragma once

#include "engine/GraphNode.h"

// Holds the splash logos; its opacity is passed on to each direct child, so the logos fade together.
class SplashLogoContainer : public eng::GraphNode {
public:
    static SplashLogoContainer* create();
    void setOpacity(uint8_t opacity) override;
};
