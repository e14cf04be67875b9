/*
 * Implements the scene graph node: a tree whose parents hold a reference on each child while
 * children point back without one. Adding a child refreshes its inherited opacity and colour and,
 * if the parent is running, enters it; removal runs the exit callbacks before unlinking. Entering
 * and exiting resume and pause the node's motions and timers, which the stage's services hold
 * under the node's address, so cleanup and destruction must withdraw them. Drawing and coordinate
 * conversion both build on the local transform.
 */
#include "engine/GraphNode.h"

#include "engine/InputRouter.h"
#include "engine/Log.h"
#include "engine/Motion.h"
#include "engine/MotionRunner.h"
#include "engine/Pointer.h"
#include "engine/Ptr.h"
#include "engine/RenderQueue.h"
#include "engine/Stage.h"

#include <algorithm>
#include <atomic>

namespace eng {

namespace {
// Shared by all nodes and increased on each add or reorder, so two siblings never tie when z is
// equal.
std::atomic<unsigned long long> g_arrival{0};

// Lifecycle calls may add or remove siblings; walk a retained snapshot and skip nodes that left.
template <class Fn>
void forEachChildSafely(const GraphNode* self, const std::vector<GraphNode*>& kids, Fn fn) {
    // Every child is retained before the first callback runs, since that callback may remove any
    // of the others.
    std::vector<GraphNode*> snap = kids;
    for (GraphNode* c : snap) {
        c->retain();
    }
    for (GraphNode* c : snap) {
        if (c->parent() == self) {
            fn(c);
        }
    }
    for (GraphNode* c : snap) {
        c->release();
    }
}
}  // namespace

GraphNode* GraphNode::create() {
    return notePlainSetters(make<GraphNode>());
}

GraphNode::GraphNode() = default;

// Services know this node by its raw address, so its entries go first. Children may outlive the
// node through other references, so their back pointer is cleared before the release. No exit or
// cleanup callbacks run on them here.
GraphNode::~GraphNode() {
    Stage* stage = Stage::instance();
    stage->motions()->removeAll(this);
    stage->scheduler()->cancelAll(this);
    stage->input()->detachAll(this);
    for (GraphNode* c : children_) {
        c->parent_ = nullptr;
        c->release();
    }
    children_.clear();
    if (userObject_) {
        userObject_->release();
    }
}

bool GraphNode::init() {
    return true;
}

// --- transform ------------------------------------------------------------------------------------

void GraphNode::setAnchor(const P2& a) {
    anchor_ = a;
}

void GraphNode::setAnchorIgnored(bool ignored) {
    anchorIgnored_ = ignored;
}

void GraphNode::setContentSize(const Sz& s) {
    size_ = s;
}

void GraphNode::setScale(float s) {
    setScaleRaw(s, s);
}

void GraphNode::setScale(float sx, float sy) {
    setScaleRaw(sx, sy);
}

void GraphNode::coverWindow() {
    setAnchor(P2(0.5f, 0.5f));
    setAnchorIgnored(true);
    setContentSize(Stage::instance()->windowSize());
}

// --- colour ---------------------------------------------------------------------------------------

void GraphNode::setOpacity(uint8_t o) {
    opacity_ = o;
    // 255 is the neutral factor, used when there is no parent or the parent does not cascade.
    uint8_t parentOpacity = (parent_ && parent_->opacityCascades_) ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

void GraphNode::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is computed as int, so 255 * 255 does not overflow; the division truncates, so
    // 128 under 128 gives 64.
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    if (opacityCascades_) {
        for (GraphNode* c : children_) {
            c->updateDisplayedOpacity(displayedOpacity_);
        }
    }
}

void GraphNode::setOpacityCascades(bool on) {
    if (opacityCascades_ == on) {
        return;
    }
    opacityCascades_ = on;
    // Turning the cascade off hands down 255, which returns the children to their own opacity
    // instead of leaving the last inherited value in place.
    uint8_t passed = on ? displayedOpacity_ : 255;
    for (GraphNode* c : children_) {
        c->updateDisplayedOpacity(passed);
    }
}

void GraphNode::setColor(const RGB8& c) {
    color_ = c;
    // A default RGB8 is white, which leaves the node's own colour unchanged in the per-channel
    // product.
    RGB8 parentColor = (parent_ && parent_->colorCascades_) ? parent_->displayedColor_ : RGB8();
    updateDisplayedColor(parentColor);
}

void GraphNode::updateDisplayedColor(const RGB8& p) {
    // Each channel is scaled separately: 200 under a parent's 128 becomes 200 * 128 / 255 = 100.
    displayedColor_ =
        RGB8(static_cast<uint8_t>(color_.r * p.r / 255), static_cast<uint8_t>(color_.g * p.g / 255),
             static_cast<uint8_t>(color_.b * p.b / 255));
    if (colorCascades_) {
        for (GraphNode* c : children_) {
            c->updateDisplayedColor(displayedColor_);
        }
    }
}

void GraphNode::setColorCascades(bool on) {
    if (colorCascades_ == on) {
        return;
    }
    colorCascades_ = on;
    RGB8 passed = on ? displayedColor_ : RGB8();
    for (GraphNode* c : children_) {
        c->updateDisplayedColor(passed);
    }
}

// --- children -------------------------------------------------------------------------------------

void GraphNode::addChild(GraphNode* child, int z, int tag, const std::string& name) {
    if (!child) {
        logf("GraphNode::addChild: no child given");
        return;
    }
    if (child == this || child->parent_) {
        logf("GraphNode::addChild: the node already has a parent");
        return;
    }
    // A child without a parent can still be the root of the tree that holds this node. Linking it
    // would close a loop and make the walks along parent_ endless.
    for (const GraphNode* a = this; a; a = a->parent_) {
        if (a == child) {
            logf("GraphNode::addChild: a node cannot become its own descendant");
            return;
        }
    }
    child->retain();
    child->parent_ = this;
    child->z_ = z;
    child->tag_ = tag;
    child->name_ = name;
    child->arrival_ = ++g_arrival;
    children_.push_back(child);
    childrenDirty_ = true;
    // Inherited opacity and colour are settled before onEnter, so an override already reads the
    // displayed values.
    child->updateDisplayedOpacity(opacityCascades_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(colorCascades_ ? displayedColor_ : RGB8());
    // A child joining late catches up with the lifecycle stages its parent has already passed. If
    // the parent is not running, the child is entered later by the parent's own onEnter.
    if (running_) {
        child->onEnter();
        if (transitionFinished_) {
            child->onEnterTransitionDidFinish();
        }
    }
}

// The short forms fill the gaps from the child's current z, tag and name, so values set before
// adding are kept. They ignore a null child without logging.
void GraphNode::addChild(GraphNode* child) {
    if (child) {
        addChild(child, child->z_, child->tag_, child->name_);
    }
}

void GraphNode::addChild(GraphNode* child, int z) {
    if (child) {
        addChild(child, z, child->tag_, child->name_);
    }
}

void GraphNode::addChild(GraphNode* child, int z, int tag) {
    if (child) {
        addChild(child, z, tag, child->name_);
    }
}

void GraphNode::addChild(GraphNode* child, int z, const std::string& name) {
    if (child) {
        addChild(child, z, child->tag_, name);
    }
}

void GraphNode::removeChild(GraphNode* child, bool cleanupChild) {
    if (!child || child->parent_ != this) {
        return;
    }
    // Keep the child alive through its exit callbacks even if one of them drops another reference.
    child->retain();
    // The child is still linked while these callbacks run, so an override can reach its parent.
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, motions and timers stay registered but paused by onExit, and resume if the
    // node is added again.
    if (cleanupChild) {
        child->cleanup();
    }
    auto it = std::find(children_.begin(), children_.end(), child);
    // A callback may already have removed the child, so the link is tested again; otherwise the
    // parent's reference would be released twice.
    if (it != children_.end() && child->parent_ == this) {
        children_.erase(it);
        child->parent_ = nullptr;
        child->release();
    }
    child->release();
}

void GraphNode::removeFromParent(bool cleanupSelf) {
    if (parent_) {
        parent_->removeChild(this, cleanupSelf);
    }
}

void GraphNode::removeAllChildren(bool cleanupChildren) {
    // removeChild erases from children_, so the loop walks a retained copy. Children that an
    // earlier callback already removed are skipped by removeChild's parent check.
    std::vector<GraphNode*> snap = children_;
    for (GraphNode* c : snap) {
        c->retain();
    }
    for (GraphNode* c : snap) {
        removeChild(c, cleanupChildren);
    }
    for (GraphNode* c : snap) {
        c->release();
    }
}

void GraphNode::removeChildByTag(int tag, bool cleanupChild) {
    if (GraphNode* c = childByTag(tag)) {
        removeChild(c, cleanupChild);
    }
}

// Searches direct children only and returns the first match in stored order, which may not be draw
// order while a sort is pending. Untagged nodes carry -1, so asking for -1 finds one of those.
GraphNode* GraphNode::childByTag(int tag) const {
    for (GraphNode* c : children_) {
        if (c->tag_ == tag) {
            return c;
        }
    }
    return nullptr;
}

GraphNode* GraphNode::childByName(const std::string& name) const {
    for (GraphNode* c : children_) {
        if (c->name_ == name) {
            return c;
        }
    }
    return nullptr;
}

std::vector<GraphNode*> GraphNode::children() const {
    sortChildren();
    return children_;
}

void GraphNode::sortChildren() const {
    if (!childrenDirty_) {
        return;
    }
    // The arrival number makes the order total, so the unstable std::sort still gives one result:
    // (z 0, arrival 5), (z -1, arrival 7), (z 0, arrival 3) ends as arrivals 7, 3, 5.
    std::sort(children_.begin(), children_.end(), [](const GraphNode* a, const GraphNode* b) {
        return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

void GraphNode::reorderChild(GraphNode* child, int z) {
    if (!child || child->parent_ != this) {
        return;
    }
    child->z_ = z;
    // A fresh arrival number puts the child above siblings of equal z, even when its z has not
    // changed.
    child->arrival_ = ++g_arrival;
    childrenDirty_ = true;
}

void GraphNode::setZ(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        // With no parent there is no order to update; the value is used when addChild is called
        // without a z.
        z_ = z;
    }
}

void GraphNode::setUserObject(Counted* obj) {
    // Retaining before releasing keeps the object alive when the same one is set again.
    if (obj) {
        obj->retain();
    }
    Counted* old = userObject_;
    userObject_ = obj;
    if (old) {
        old->release();
    }
}

// --- lifecycle ------------------------------------------------------------------------------------

void GraphNode::onEnter() {
    // Set before the walk so that a child added by a callback is entered by addChild. The running_
    // test below then avoids a second onEnter for a child that was removed and added back
    // meanwhile.
    running_ = true;
    forEachChildSafely(this, children_, [](GraphNode* c) {
        if (!c->running_) {
            c->onEnter();
        }
    });
    resumeOwnWork();
}

void GraphNode::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    forEachChildSafely(this, children_, [](GraphNode* c) { c->onEnterTransitionDidFinish(); });
}

void GraphNode::onExitTransitionDidStart() {
    forEachChildSafely(this, children_, [](GraphNode* c) { c->onExitTransitionDidStart(); });
}

void GraphNode::onExit() {
    // The flags drop before the children exit, so work that a callback starts on this node is
    // registered with !running_ true.
    pauseOwnWork();
    running_ = false;
    transitionFinished_ = false;
    forEachChildSafely(this, children_, [](GraphNode* c) {
        if (c->running_) {
            c->onExit();
        }
    });
}

void GraphNode::cleanup() {
    Stage* stage = Stage::instance();
    stage->motions()->removeAll(this);
    stage->scheduler()->cancelAll(this);
    stage->input()->detachAll(this);
    // Cleanup covers the whole subtree but leaves the tree links as they are.
    forEachChildSafely(this, children_, [](GraphNode* c) { c->cleanup(); });
}

void GraphNode::pauseOwnWork() {
    Stage* stage = Stage::instance();
    stage->motions()->pause(this);
    stage->scheduler()->pauseTarget(this);
}

void GraphNode::resumeOwnWork() {
    Stage* stage = Stage::instance();
    stage->motions()->resume(this);
    stage->scheduler()->resumeTarget(this);
}

// --- spaces ---------------------------------------------------------------------------------------

Xform GraphNode::localXform() const {
    P2 a = anchorInPoints();
    // Unrotated, unscaled nodes need only a shift, which avoids the trigonometry and matrix
    // products. With size 100x50, anchor (0.5,0.5) and position (200,100), the corner lands at
    // (150,75).
    bool plain = rotation_ == 0.f && scaleX_ == 1.f && scaleY_ == 1.f;
    if (plain) {
        return anchorIgnored_ ? Xform::translation(position_.x, position_.y)
                              : Xform::translation(position_.x - a.x, position_.y - a.y);
    }
    Xform rs = Xform::rotationCw(rotation_) * Xform::scaling(scaleX_, scaleY_);
    // The anchor stays the pivot for rotation and scale even when it is ignored for placement;
    // adding it here puts the unscaled corner exactly at the position.
    P2 origin = anchorIgnored_ ? position_ + a : position_;
    // Read right to left: move the anchor to the origin, scale, rotate, then move to the final
    // place. The node above at scale 2 has its corner at (100,50).
    return Xform::translation(origin.x, origin.y) * rs * Xform::translation(-a.x, -a.y);
}

Xform GraphNode::worldXform() const {
    Xform m = localXform();
    for (const GraphNode* p = parent_; p; p = p->parent_) {
        // Each ancestor multiplies on the left, so it applies after everything below it. Nothing
        // is cached, so the cost grows with depth.
        m = p->localXform() * m;
    }
    return m;
}

P2 GraphNode::toWorld(const P2& nodePoint) const {
    return worldXform().apply(nodePoint);
}

P2 GraphNode::fromWorld(const P2& worldPoint) const {
    // If this node or an ancestor has scale 0, the inverse is the zero transform and the result is
    // (0,0).
    return worldXform().inverse().apply(worldPoint);
}

P2 GraphNode::toWorldAR(const P2& nodePoint) const {
    return toWorld(nodePoint + anchorInPoints());
}

P2 GraphNode::fromWorldAR(const P2& worldPoint) const {
    return fromWorld(worldPoint) - anchorInPoints();
}

P2 GraphNode::pointerInNode(const Pointer* pointer) const {
    // A null pointer yields (0,0), which a caller cannot tell from a touch on the corner.
    return pointer ? fromWorld(pointer->location()) : P2();
}

Box GraphNode::bounds() const {
    return localXform().apply(Box(0.f, 0.f, size_.w, size_.h));
}

// --- drawing --------------------------------------------------------------------------------------

void GraphNode::visit(RenderQueue& queue, const Xform& parentWorld) {
    if (!visible_) {
        return;
    }
    Xform world = parentWorld * localXform();
    sortChildren();
    size_t i = 0;
    // The count is read once, so visit and draw overrides must not add or remove children of this
    // node during the walk.
    const size_t n = children_.size();
    // Sorting puts negative z first, so one index splits the list: z -2, -1, 0, 3 draws two
    // children, this node, then the other two.
    for (; i < n && children_[i]->z_ < 0; ++i) {
        children_[i]->visit(queue, world);
    }
    queue.noteVisited();
    draw(queue, world);
    for (; i < n; ++i) {
        children_[i]->visit(queue, world);
    }
}

void GraphNode::draw(RenderQueue&, const Xform&) {}

// --- motions --------------------------------------------------------------------------------------

Motion* GraphNode::run(Motion* motion) {
    if (!motion) {
        return nullptr;
    }
    // The last argument is true while the node is not running; onEnter later calls resume for it.
    Stage::instance()->motions()->add(motion, this, !running_);
    return motion;
}

void GraphNode::stop(Motion* motion) {
    // A motion that belongs to another node is left alone.
    if (motion && motion->target() == this) {
        Stage::instance()->motions()->remove(motion);
    }
}

void GraphNode::stopByTag(int tag) {
    Stage::instance()->motions()->removeByTag(this, tag);
}

void GraphNode::stopAll() {
    Stage::instance()->motions()->removeAll(this);
}

Motion* GraphNode::motionByTag(int tag) const {
    return Stage::instance()->motions()->byTag(this, tag);
}

size_t GraphNode::runningMotions() const {
    return Stage::instance()->motions()->count(this);
}

// --- scheduling -----------------------------------------------------------------------------------

std::function<void(float)> GraphNode::guarded(std::function<void(float)> fn) {
    // The callback captures a bare pointer, so a pending timer does not keep the node alive; the
    // destructor cancels it instead. The reference is held only during the call, in case fn
    // removes the node.
    return [this, fn = std::move(fn)](float dt) {
        Ptr<GraphNode> keep(this);
        fn(dt);
    };
}

void GraphNode::scheduleTick(int priority) {
    // A tick may drop the node's last reference (removing itself); the node lives until the tick returns.
    Stage::instance()->scheduler()->tickEachFrame(
        this,
        [this](float dt) {
            Ptr<GraphNode> keep(this);
            tick(dt);
        },
        priority, !running_);
}

void GraphNode::unscheduleTick() {
    Stage::instance()->scheduler()->cancelTick(this);
}

void GraphNode::tick(float) {}

void GraphNode::every(std::function<void(float)> fn, const std::string& key, float interval, unsigned repeat,
                      float delay) {
    Stage::instance()->scheduler()->every(this, guarded(std::move(fn)), key, interval, repeat, delay,
                                          !running_);
}

void GraphNode::once(std::function<void(float)> fn, const std::string& key, float delay) {
    // Uses every() with repeat 0, meaning no calls after the first, because the scheduler's once()
    // takes no paused flag and would let the delay run on a node that is not running.
    Stage::instance()->scheduler()->every(this, guarded(std::move(fn)), key, 0.f, 0, delay, !running_);
}

void GraphNode::cancel(const std::string& key) {
    Stage::instance()->scheduler()->cancel(this, key);
}

bool GraphNode::scheduled(const std::string& key) const {
    return Stage::instance()->scheduler()->has(this, key);
}

void GraphNode::every(TickHandler handler, float interval, unsigned repeat, float delay) {
    // The timer is identified by node and handler rather than by a string, and likewise starts
    // paused when the node is not running.
    Stage::instance()->scheduler()->every(this, handler, interval, repeat, delay, !running_);
}

void GraphNode::cancel(TickHandler handler) {
    Stage::instance()->scheduler()->cancel(this, handler);
}

// Not const, unlike the keyed form, because the scheduler's lookup takes a non-const Counted
// pointer.
bool GraphNode::scheduled(TickHandler handler) {
    return Stage::instance()->scheduler()->has(this, handler);
}

}  // namespace eng
