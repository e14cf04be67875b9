#pragma once

#include "engine/GraphNode.h"

// The scrolling column of the credits: its opacity is also every direct child's, so the whole column
// fades as one.
class CreditsContainer : public eng::GraphNode {
public:
    static CreditsContainer* create();
    void setOpacity(uint8_t opacity) override;
};
