/*
 * Clips a node's drawing by the alpha of a second node and leaves the masking itself to the queue.
 * visit() keeps a fixed order: beginMask, the stencil, beginMaskContent, the content, endMask. As
 * the stencil is not a child, lifecycle calls are passed on by hand, after the base class on
 * entering and before it on exit and cleanup.
 */
#include "engine/render/MaskNode.h"

#include "engine/RenderQueue.h"
#include "engine/render/FillPlane.h"

namespace eng {

MaskNode* MaskNode::create(GraphNode* stencil) {
    return make<MaskNode>(stencil);
}

MaskNode* MaskNode::createRect(const Sz& size) {
    FillPlane* rect = FillPlane::create(RGBA8(255, 255, 255, 255), size);
    MaskNode* mask = rect ? create(rect) : nullptr;
    if (mask) {
        mask->setContentSize(size);
    }
    return mask;
}

bool MaskNode::init(GraphNode* stencil) {
    if (!GraphNode::init()) {
        return false;
    }
    setStencil(stencil);
    return true;
}

void MaskNode::setStencil(GraphNode* stencil) {
    if (stencil_.get() == stencil) {
        return;
    }
    // A stencil swapped while the node runs gets the calls it would otherwise miss: the old one
    // exits before its reference is dropped, the new one enters.
    if (stencil_ && running()) {
        stencil_->onExitTransitionDidStart();
        stencil_->onExit();
    }
    stencil_ = stencil;
    if (stencil_ && running()) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

void MaskNode::visit(RenderQueue& queue, const Xform& parentWorld) {
    if (!visible()) {
        return;
    }
    if (!stencil_ || !queue.beginMask()) {
        // Without a stencil there is nothing to clip to, and a queue that cannot mask gets the content as is.
        GraphNode::visit(queue, parentWorld);
        return;
    }
    // The stencil gets this node's transform multiplied in here, while GraphNode::visit() is
    // handed the parent's transform as usual.
    const Xform world = parentWorld * localXform();
    stencil_->visit(queue, world);
    queue.beginMaskContent();
    GraphNode::visit(queue, parentWorld);
    queue.endMask(threshold_, inverted_);
}

void MaskNode::onEnter() {
    GraphNode::onEnter();
    if (stencil_) {
        stencil_->onEnter();
    }
}

void MaskNode::onEnterTransitionDidFinish() {
    GraphNode::onEnterTransitionDidFinish();
    if (stencil_) {
        stencil_->onEnterTransitionDidFinish();
    }
}

void MaskNode::onExitTransitionDidStart() {
    if (stencil_) {
        stencil_->onExitTransitionDidStart();
    }
    GraphNode::onExitTransitionDidStart();
}

void MaskNode::onExit() {
    if (stencil_) {
        stencil_->onExit();
    }
    GraphNode::onExit();
}

void MaskNode::cleanup() {
    if (stencil_) {
        stencil_->cleanup();
    }
    GraphNode::cleanup();
}

}  // namespace eng
