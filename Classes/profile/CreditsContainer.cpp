/*
 * Sets its own opacity, then writes the same value over each direct child's own.
 */
#include "profile/CreditsContainer.h"

CreditsContainer* CreditsContainer::create() {
    return eng::make<CreditsContainer>();
}

void CreditsContainer::setOpacity(uint8_t opacity) {
    eng::GraphNode::setOpacity(opacity);
    for (eng::GraphNode* child : children()) {
        child->setOpacity(opacity);
    }
}
