/*
 * Moves a set of registered nodes along with one parent-independent node, each scaled by its own
 * ratio. Registrations come from the document or from addNode, and tick turns the change in
 * position since the last application into offsets. The scheduled tick runs between onEnter and
 * onExit.
 */
#include "scenekit/DocParallax.h"

#include "engine/Log.h"
#include "scenekit/LHSprite.h"
#include "scenekit/LevelHelperLoader.h"

#include <algorithm>
#include <cmath>

namespace old {

DocParallax* DocParallax::create(const kit::PValue& info, LevelHelperLoader* loader) {
    return eng::make<DocParallax>(info, loader);
}

bool DocParallax::init(const kit::PValue& info, LevelHelperLoader* loader) {
    if (!eng::GraphNode::init()) {
        return false;
    }
    uniqueName_ = info["UniqueName"].asString();
    setName(uniqueName_);
    continuous_ = info["ContinuousScrolling"].asBool();
    direction_ = static_cast<int>(info["Direction"].asInt());
    float speed = info["Speed"].asFloat();
    // An infinite or NaN speed from the document becomes 0.
    speed_ = std::isfinite(speed) ? speed : 0.f;
    if (loader) {
        for (const kit::PValue& s : info["Sprites"].items()) {
            std::string name = s["SpriteName"].asString();
            LHSprite* sprite = loader->spriteWithUniqueName(name);
            if (!sprite) {
                eng::logf("parallax %s: no sprite named %s", uniqueName_.c_str(), name.c_str());
                continue;
            }
            addNode(sprite, s["Ratio"].asPoint(eng::P2(1.f, 1.f)));
        }
    }
    return true;
}

DocParallax::~DocParallax() = default;

void DocParallax::addNode(eng::GraphNode* node, const eng::P2& ratio) {
    if (!node || node == this) {
        return;
    }
    // A fresh registration follows movement from now on.
    tick(0.f);
    // The tick above has already applied earlier movement with the old ratio, so a new ratio
    // affects later movement only.
    for (auto& e : entries_) {
        if (e.node.get() == node) {
            e.ratio = ratio;
            return;
        }
    }
    entries_.push_back(Entry{eng::Ptr<eng::GraphNode>(node), ratio});
}

bool DocParallax::isRegistered(const eng::GraphNode* node) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [node](const Entry& e) { return e.node.get() == node; });
}

std::vector<eng::GraphNode*> DocParallax::registeredNodes() const {
    std::vector<eng::GraphNode*> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) {
        out.push_back(e.node.get());
    }
    return out;
}

void DocParallax::removeChild(eng::GraphNode* child, bool cleanup) {
    if (!child) {
        return;
    }
    // Keep the node alive until it has left both lists.
    eng::Ptr<eng::GraphNode> keep(child);
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [child](const Entry& e) { return e.node.get() == child; }),
                   entries_.end());
    // A node that is only registered here stays attached to its own parent.
    if (child->parent() == this) {
        eng::GraphNode::removeChild(child, cleanup);
    }
}

void DocParallax::tick(float) {
    eng::P2 delta = position() - applied_;
    // Recorded before any node moves, so a tick triggered from a node's setPosition finds no
    // movement left and does not apply it twice.
    applied_ = position();
    if (delta.x == 0.f && delta.y == 0.f) {
        return;
    }
    // A registered node may unregister others from its setPosition; walk a copy.
    std::vector<Entry> entries = entries_;
    for (const auto& e : entries) {
        eng::GraphNode* n = e.node.get();
        // If this node moved by (10, 4), a ratio of (0.5, 1) shifts the registered node by (5, 4).
        // The copied entries also keep the nodes alive during the loop.
        n->setPosition(n->position() + eng::P2(delta.x * e.ratio.x, delta.y * e.ratio.y));
    }
}

void DocParallax::onEnter() {
    eng::GraphNode::onEnter();
    scheduleTick();
}

void DocParallax::onExit() {
    unscheduleTick();
    eng::GraphNode::onExit();
}

}  // namespace old
