/*
 * Brackets the inherited visit with a pushed and popped clip, and falls back to the plain visit
 * when the node is hidden or clipping is off.
 */
#include "engine/render/ScissorNode.h"

#include "engine/RenderQueue.h"

namespace eng {

ScissorNode* ScissorNode::create(const Sz& size) {
    return make<ScissorNode>(size);
}

bool ScissorNode::init(const Sz& size) {
    if (!GraphNode::init()) {
        return false;
    }
    setContentSize(size);
    return true;
}

void ScissorNode::visit(RenderQueue& queue, const Xform& parentWorld) {
    if (!visible() || !clipping_) {
        GraphNode::visit(queue, parentWorld);
        return;
    }
    // Used for the clip box alone; the inherited visit is still handed parentWorld.
    const Xform world = parentWorld * localXform();
    queue.pushClip(world.apply(Box(0.f, 0.f, contentSize().w, contentSize().h)));
    GraphNode::visit(queue, parentWorld);
    queue.popClip();
}

}  // namespace eng
