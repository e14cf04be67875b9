/*
 * Turns raw touches into listener callbacks. Touches queue up under a mutex, and deliverQueued()
 * hands them to deliver(), which keeps one Pointer per finger id from Began to Ended or Cancelled.
 * Began offers the finger to the single-touch listeners and records in claims_ who accepted it and
 * in swallowed_ whether it stops there; later phases go straight to those claimants. Fingers that
 * were not swallowed then reach the multi-touch listeners as one batch. Callbacks may attach,
 * detach or deliver again, so the loops run over retained copies and recheck the live state before
 * a call.
 */
#include "engine/InputRouter.h"

#include "engine/GraphNode.h"
#include "engine/PointerGroupListener.h"
#include "engine/PointerListener.h"
#include "engine/Ptr.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"

#include <algorithm>
#include <unordered_map>

namespace eng {

namespace {

// Draw order of every visible node of a scene: negative-z children, the node, then the other children.
void numberDrawOrder(GraphNode* node, std::unordered_map<const GraphNode*, size_t>& order) {
    // A hidden node drops its whole subtree from the map, and sortByPriority() in turn leaves out
    // listeners whose owner has no entry.
    if (!node->visible()) {
        return;
    }
    std::vector<GraphNode*> kids = node->children();
    size_t i = 0;
    // This split relies on children() listing negative z first, because the loop stops at the
    // first child with z >= 0. Children with z -1, 0 and 2 are numbered in the order: child -1,
    // the node itself, child 0, child 2.
    for (; i < kids.size() && kids[i]->z() < 0; ++i) {
        numberDrawOrder(kids[i], order);
    }
    // Only the relative order of these numbers is used; a higher one is drawn later and so lies
    // further on top.
    order[node] = order.size();
    for (; i < kids.size(); ++i) {
        numberDrawOrder(kids[i], order);
    }
}

template <class L>
void sortByPriority(std::vector<L*>& list, const std::unordered_map<const GraphNode*, size_t>& drawOrder,
                    bool sceneAllowed) {
    // Ranks: fixed < 0, then scene-graph (topmost first), then fixed >= 0. Equal fixed priorities keep the
    // most recently attached first, so the newest dialog answers before older ones.
    std::vector<L*> fixedLow, scene, fixedHigh;
    // This also filters: a node-bound listener is dropped from the list when scene input is not
    // allowed or its owner was not numbered, while fixed ones stay in.
    for (L* l : list) {
        if (l->fixed()) {
            (l->priority() < 0 ? fixedLow : fixedHigh).push_back(l);
        } else if (sceneAllowed && l->owner() && drawOrder.count(l->owner())) {
            scene.push_back(l);
        }
    }
    auto byFixed = [](const L* a, const L* b) {
        return a->priority() != b->priority() ? a->priority() < b->priority()
                                              : a->attachOrder() > b->attachOrder();
    };
    std::stable_sort(fixedLow.begin(), fixedLow.end(), byFixed);
    std::stable_sort(fixedHigh.begin(), fixedHigh.end(), byFixed);
    // Two listeners on the same node share a draw number, so the later attached one goes first.
    // at() finds an entry for both owners because the loop above let only numbered ones in.
    std::stable_sort(scene.begin(), scene.end(), [&](const L* a, const L* b) {
        size_t oa = drawOrder.at(a->owner()), ob = drawOrder.at(b->owner());
        return oa != ob ? oa > ob : a->attachOrder() > b->attachOrder();
    });
    // Fixed priorities 3, -1, -5 and 0 plus one node listener come out as -5, -1, the node
    // listener, 0, 3.
    list.clear();
    list.insert(list.end(), fixedLow.begin(), fixedLow.end());
    list.insert(list.end(), scene.begin(), scene.end());
    list.insert(list.end(), fixedHigh.begin(), fixedHigh.end());
}

// Listeners bound to a node only hear touches while the node runs and is shown.
bool ownerActive(const GraphNode* owner) {
    // The sorted list is a snapshot, so this is asked again just before a call: an earlier
    // callback may have stopped the node or hidden one of its ancestors.
    if (!owner || !owner->running()) {
        return false;
    }
    for (const GraphNode* n = owner; n; n = n->parent()) {
        if (!n->visible()) {
            return false;
        }
    }
    return true;
}

}  // namespace

InputRouter::InputRouter() = default;

InputRouter::~InputRouter() {
    clear();
}

// Refuses a null listener, one that is already attached, and a node-bound one without a node. The
// attached_ test keeps a listener from being registered twice, so one retain here pairs with one
// release in detach(). order_ only grows, which lets the sort tell newer registrations from older
// ones.
bool InputRouter::enlist(RoutedListener* l, GraphNode* owner, bool fixed, int priority) {
    if (!l || l->attached_ || (!fixed && !owner)) {
        return false;
    }
    l->retain();
    l->attached_ = true;
    l->fixed_ = fixed;
    l->priority_ = fixed ? priority : 0;
    l->owner_ = fixed ? nullptr : owner;
    l->order_ = ++order_;
    return true;
}

void InputRouter::attach(PointerListener* l, GraphNode* owner) {
    if (enlist(l, owner, false, 0)) {
        singles_.push_back(l);
    }
}

void InputRouter::attachFixed(PointerListener* l, int priority) {
    if (enlist(l, nullptr, true, priority)) {
        singles_.push_back(l);
    }
}

void InputRouter::attach(PointerGroupListener* l, GraphNode* owner) {
    if (enlist(l, owner, false, 0)) {
        groups_.push_back(l);
    }
}

void InputRouter::attachFixed(PointerGroupListener* l, int priority) {
    if (enlist(l, nullptr, true, priority)) {
        groups_.push_back(l);
    }
}

// Also strikes the listener from the claims of fingers still down, so it hears nothing more of
// those gestures. swallowed_ stays as it was: a finger this listener swallowed remains hidden from
// the multi-touch listeners until it ends. The release comes last because it may free the
// listener.
void InputRouter::detach(PointerListener* l) {
    auto it = std::find(singles_.begin(), singles_.end(), l);
    if (it == singles_.end()) {
        return;
    }
    singles_.erase(it);
    for (auto& kv : claims_) {
        auto& v = kv.second;
        v.erase(std::remove(v.begin(), v.end(), l), v.end());
    }
    l->attached_ = false;
    l->owner_ = nullptr;
    l->release();
}

void InputRouter::detach(PointerGroupListener* l) {
    auto it = std::find(groups_.begin(), groups_.end(), l);
    if (it == groups_.end()) {
        return;
    }
    groups_.erase(it);
    l->attached_ = false;
    l->owner_ = nullptr;
    l->release();
}

// Matches are collected first because detach() erases from the very vectors being searched. Fixed
// listeners have a null owner and so are not touched.
void InputRouter::detachAll(GraphNode* owner) {
    if (!owner) {
        return;
    }
    std::vector<PointerListener*> s;
    for (PointerListener* l : singles_) {
        if (l->owner_ == owner) {
            s.push_back(l);
        }
    }
    for (PointerListener* l : s) {
        detach(l);
    }
    std::vector<PointerGroupListener*> g;
    for (PointerGroupListener* l : groups_) {
        if (l->owner_ == owner) {
            g.push_back(l);
        }
    }
    for (PointerGroupListener* l : g) {
        detach(l);
    }
}

// Gestures in progress are dropped without a Cancelled callback. Releasing the pointers gives up
// the reference taken when their touch began.
void InputRouter::clear() {
    while (!singles_.empty()) {
        detach(singles_.back());
    }
    while (!groups_.empty()) {
        detach(groups_.back());
    }
    for (auto& kv : pointers_) {
        kv.second->release();
    }
    pointers_.clear();
    claims_.clear();
    swallowed_.clear();
    sceneBlocked_ = false;
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.clear();
}

void InputRouter::inject(int id, Phase phase, const P2& windowPoint) {
    inject(phase, {{id, windowPoint}});
}

void InputRouter::inject(Phase phase, const std::vector<std::pair<int, P2>>& touches) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.emplace_back(phase, touches);
}

void InputRouter::deliverQueued() {
    std::vector<std::pair<Phase, std::vector<std::pair<int, P2>>>> q;
    {
        // The lock covers only the swap. Callbacks then run without it and may call inject()
        // without deadlocking; what they add waits for the next deliverQueued().
        std::lock_guard<std::mutex> lock(queueMutex_);
        q.swap(queue_);
    }
    for (auto& item : q) {
        deliver(item.first, item.second);
    }
}

void InputRouter::deliver(Phase phase, const std::vector<std::pair<int, P2>>& touches) {
    // Resolve the pointer objects first: one object per finger for the whole gesture.
    std::vector<Pointer*> pts;
    for (const auto& t : touches) {
        auto it = pointers_.find(t.first);
        if (phase == Phase::Began) {
            if (it != pointers_.end()) {
                // A new touch on an id still in use: the old gesture was lost, so it is cancelled first.
                deliver(Phase::Cancelled, {{t.first, it->second->location()}});
            }
            Pointer* p = Pointer::create(t.first, t.second);
            // The reference that pointers_ holds until the gesture ends or clear() runs.
            p->retain();
            pointers_[t.first] = p;
            claims_[t.first].clear();
            swallowed_[t.first] = false;
            pts.push_back(p);
        } else {
            if (it == pointers_.end()) {
                continue;  // moved/ended for a finger we never saw begin
            }
            it->second->moveTo(t.second);
            pts.push_back(it->second);
        }
    }
    if (pts.empty()) {
        return;
    }
    // A second reference for the length of this call, since a callback may clear the router or end
    // the same finger through a nested deliver().
    for (Pointer* p : pts) {
        p->retain();
    }

    // Single-touch listeners, in priority order on began, in claim order afterwards.
    std::vector<Pointer*> unswallowed;
    if (phase == Phase::Began) {
        std::unordered_map<const GraphNode*, size_t> drawOrder;
        SceneRoot* scene = Stage::instance()->running();
        if (scene && !sceneBlocked_) {
            numberDrawOrder(scene, drawOrder);
        }
        // A copy, because a callback may change singles_. A listener attached during the loop
        // first hears the next new touch.
        std::vector<PointerListener*> ordered = singles_;
        sortByPriority(ordered, drawOrder, scene && !sceneBlocked_);
        // Keeps attached_ readable even after a callback has detached the listener.
        for (PointerListener* l : ordered) {
            l->retain();
        }
        for (Pointer* p : pts) {
            // A fresh event per finger, so stopping one finger does not stop the others in the
            // batch.
            PointerEvent ev(phase);
            bool swallowed = false;
            for (PointerListener* l : ordered) {
                // Without a began callback a listener cannot claim a finger, so its moved, ended
                // and cancelled callbacks would not run either.
                if (!l->attached_ || !l->enabled_ || !l->began) {
                    continue;
                }
                if (!l->fixed_ && !ownerActive(l->owner_)) {
                    continue;
                }
                // The owner may remove itself (and drop its last reference) inside the callback.
                Ptr<GraphNode> keep(l->owner());
                bool claimed = l->began(p, &ev);
                // If began detached its own listener, the claim must not be stored: detach() has
                // already cleaned claims_, and the entry would outlive the router's reference.
                if (claimed && l->attached_) {
                    claims_[p->id()].push_back(l);
                    if (l->swallow()) {
                        swallowed = true;
                        break;
                    }
                }
                // Stopping is weaker than swallowing: later single-touch listeners miss the
                // finger, but the multi-touch ones still get it.
                if (ev.stopped()) {
                    break;
                }
            }
            // Remembered because the later phases of this finger must take the same path as its
            // Began.
            swallowed_[p->id()] = swallowed;
            if (!swallowed) {
                unswallowed.push_back(p);
            }
        }
        for (PointerListener* l : ordered) {
            l->release();
        }
    } else {
        for (Pointer* p : pts) {
            // Claimants are called without testing enabled_ or the owner's visibility, so a
            // gesture once claimed still gets its end after the listener is disabled or its node
            // hidden.
            std::vector<PointerListener*> claimants = claims_[p->id()];
            for (PointerListener* l : claimants) {
                l->retain();
            }
            PointerEvent ev(phase);
            for (PointerListener* l : claimants) {
                // Re-check: an earlier callback may have detached this listener.
                auto& live = claims_[p->id()];
                if (!l->attached_ || std::find(live.begin(), live.end(), l) == live.end()) {
                    continue;
                }
                auto& cb = phase == Phase::Moved ? l->moved : phase == Phase::Ended ? l->ended : l->cancelled;
                if (cb) {
                    Ptr<GraphNode> keep(l->owner());
                    cb(p, &ev);
                }
                if (ev.stopped()) {
                    break;
                }
            }
            for (PointerListener* l : claimants) {
                l->release();
            }
            if (!swallowed_[p->id()]) {
                unswallowed.push_back(p);
            }
        }
    }

    // Multi-touch listeners see what the single-touch ones let through.
    if (!unswallowed.empty() && !groups_.empty()) {
        // Numbered afresh because the single-touch callbacks above may have changed the scene.
        std::unordered_map<const GraphNode*, size_t> drawOrder;
        SceneRoot* scene = Stage::instance()->running();
        if (scene && !sceneBlocked_) {
            numberDrawOrder(scene, drawOrder);
        }
        std::vector<PointerGroupListener*> ordered = groups_;
        sortByPriority(ordered, drawOrder, scene && !sceneBlocked_);
        for (PointerGroupListener* l : ordered) {
            l->retain();
        }
        // One event serves the whole batch: stopping it keeps all of these fingers from the
        // remaining multi-touch listeners.
        PointerEvent ev(phase);
        for (PointerGroupListener* l : ordered) {
            if (!l->attached_ || !l->enabled_) {
                continue;
            }
            if (!l->fixed_ && !ownerActive(l->owner_)) {
                continue;
            }
            auto& cb = phase == Phase::Began   ? l->began
                       : phase == Phase::Moved ? l->moved
                       : phase == Phase::Ended ? l->ended
                                               : l->cancelled;
            if (cb) {
                Ptr<GraphNode> keep(l->owner());
                cb(unswallowed, &ev);
            }
            if (ev.stopped()) {
                break;
            }
        }
        for (PointerGroupListener* l : ordered) {
            l->release();
        }
    }

    if (phase == Phase::Ended || phase == Phase::Cancelled) {
        for (Pointer* p : pts) {
            auto it = pointers_.find(p->id());
            // A callback may have cleared the router or begun a new gesture on this id. Comparing
            // the object, not just the id, leaves that newer gesture's entries alone.
            if (it != pointers_.end() && it->second == p) {
                pointers_.erase(it);
                claims_.erase(p->id());
                swallowed_.erase(p->id());
                p->release();
            }
        }
    }
    for (Pointer* p : pts) {
        p->release();
    }
}

}  // namespace eng
