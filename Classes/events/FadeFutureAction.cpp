/*
 * Saves the node's opacity and hides it, then fades back to the saved value, so prepareForAction()
 * must run before getAction().
 */
#include "events/FadeFutureAction.h"

#include "engine/BasicMotions.h"

FadeFutureAction* FadeFutureAction::create() {
    return eng::make<FadeFutureAction>();
}

void FadeFutureAction::prepareForAction() {
    eng::GraphNode* n = node();
    if (n == nullptr) {
        _savedOpacity = 255;
        return;
    }
    // Preparing again before the fade has run would save 0 and leave the node transparent.
    _savedOpacity = n->opacity();
    n->setOpacity(0);
}

eng::Motion* FadeFutureAction::getAction() {
    return eng::make<eng::FadeTo>(0.4f, _savedOpacity);
}
