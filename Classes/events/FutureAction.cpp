/*
 * Runs an entrance motion on the node, followed by a callback that leads to afterAction().
 */
#include "events/FutureAction.h"

#include "engine/CompositeMotions.h"
#include "engine/InstantMotions.h"

void FutureAction::runAction() {
    if (!_node) {
        return;
    }
    eng::Motion* motion = getAction();
    eng::Ptr<FutureAction> self(this);
    eng::Motion* done = eng::make<eng::CallMotion>([self]() { self->onActionFinished(); });
    std::vector<eng::Motion*> parts;
    if (motion != nullptr) {
        parts.push_back(motion);
    }
    // The callback is added even when there is no motion, so afterAction() still runs.
    parts.push_back(done);
    _node->run(eng::make<eng::Chain>(parts));
}

void FutureAction::onActionFinished() {
    afterAction();
}
