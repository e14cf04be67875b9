/*
 * Pops a node in from nothing. prepareForAction() saves the node's scale, position and anchor and
 * shrinks it, getAction() grows it back, and afterAction() restores the anchor and position.
 */
#include "events/ScaleFutureAction.h"

#include "engine/BasicMotions.h"
#include "engine/CompositeMotions.h"
#include "engine/Rand.h"

ScaleFutureAction* ScaleFutureAction::create() {
    return eng::make<ScaleFutureAction>();
}

void ScaleFutureAction::prepareForAction() {
    eng::GraphNode* n = node();
    if (n == nullptr) {
        return;
    }
    _savedScaleX = n->scaleX();
    _savedScaleY = n->scaleY();
    n->setScale(0.f);
    _savedPosition = n->position();
    _savedAnchor = n->anchor();
    // Scaling happens around the anchor: move it to the centre without moving the node on screen.
    const eng::Sz size = n->contentSize();
    // At scale 1, a node 100 wide at x = 20 with anchor 0 moves to x = 70 with anchor 0.5, so its
    // left edge stays at 20.
    n->setPosition(_savedPosition.x + (0.5f - _savedAnchor.x) * size.w,
                   _savedPosition.y + (0.5f - _savedAnchor.y) * size.h);
    n->setAnchor(eng::P2(0.5f, 0.5f));
}

eng::Motion* ScaleFutureAction::getAction() {
    // Each of the two steps takes half the total: a random value of 0.5 gives 0.35 seconds, so
    // 0.175 per step.
    const float half = (0.2f + eng::Rand::unit() * 0.3f) * 0.5f;
    return eng::make<eng::Chain>(
        std::vector<eng::Motion*>{eng::make<eng::ScaleTo>(half, _savedScaleX + 0.05f, _savedScaleY + 0.05f),
                                  eng::make<eng::ScaleTo>(half, _savedScaleX, _savedScaleY)});
}

void ScaleFutureAction::afterAction() {
    eng::GraphNode* n = node();
    if (n == nullptr) {
        return;
    }
    // Anchor and position go back together, since restoring just one would shift the node.
    n->setAnchor(_savedAnchor);
    n->setPosition(_savedPosition);
}
