/*
 * Overwrites the opacity of the children present at each call; one added later waits for the next.
 */
#include "startup/SplashLogoContainer.h"

#include "engine/Counted.h"

SplashLogoContainer* SplashLogoContainer::create() {
    return eng::make<SplashLogoContainer>();
}

void SplashLogoContainer::setOpacity(uint8_t opacity) {
    eng::GraphNode::setOpacity(opacity);
    for (eng::GraphNode* child : children()) {
        child->setOpacity(opacity);
    }
}
