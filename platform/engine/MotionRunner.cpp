#include "engine/MotionRunner.h"

#include "engine/GraphNode.h"
#include "engine/Motion.h"

#include <algorithm>

namespace eng {

struct MotionRunner::Slot {
    Motion* motion = nullptr;  // retained; nullptr once removed
    unsigned long long addedFrame = 0;
};

struct MotionRunner::Track {
    GraphNode* target = nullptr;
    std::vector<Slot> slots;
    size_t live = 0;
    bool paused = false;
    bool dead = false;
};

// Every public operation runs inside a Batch. Releasing a motion can free a node (a call that captured it)
// whose destructor comes back into the runner, so releases and sweeps wait until the outermost operation
// is done with its tracks.
class MotionRunner::Batch {
public:
    explicit Batch(MotionRunner& r) : r_(r) { ++r_.depth_; }
    ~Batch() {
        if (--r_.depth_ > 0) {
            return;
        }
        ++r_.depth_;
        while (!r_.graveyard_.empty()) {
            std::vector<Motion*> dead;
            dead.swap(r_.graveyard_);
            for (Motion* m : dead) {
                m->release();
            }
        }
        if (r_.deadTracks_ > 64 && r_.deadTracks_ * 2 > r_.tracks_.size()) {
            r_.sweep();
        }
        --r_.depth_;
    }

private:
    MotionRunner& r_;
};

MotionRunner::MotionRunner() = default;

MotionRunner::~MotionRunner() {
    clear();
}

MotionRunner::Track* MotionRunner::find(const GraphNode* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void MotionRunner::add(Motion* motion, GraphNode* target, bool paused) {
    if (!motion || !target) {
        return;
    }
    Batch batch(*this);
    Track* t = find(target);
    if (!t) {
        tracks_.push_back(std::make_unique<Track>());
        t = tracks_.back().get();
        byTarget_[target] = t;
        t->paused = paused;
    } else if (t->live == 0) {
        // An emptied track may belong to a new node at the address of a freed one.
        t->paused = paused;
    }
    t->target = target;
    motion->retain();
    // Running one motion object twice would step it twice per frame; restart it instead.
    for (Slot& s : t->slots) {
        if (s.motion == motion) {
            dropSlot(s);
            --t->live;
        }
    }
    t->slots.push_back(Slot{motion, frame_});
    ++t->live;
    motion->begin(target);
}

void MotionRunner::dropSlot(Slot& s) {
    Motion* m = s.motion;
    if (!m) {
        return;
    }
    s.motion = nullptr;
    m->halt();
    graveyard_.push_back(m);
}

void MotionRunner::dropIfEmpty(Track* t) {
    if (updating_ || t->live > 0 || t->dead) {
        return;
    }
    auto it = byTarget_.find(t->target);
    if (it != byTarget_.end() && it->second == t) {
        byTarget_.erase(it);
    }
    t->dead = true;
    t->slots.clear();
    ++deadTracks_;
}

void MotionRunner::sweep() {
    tracks_.erase(std::remove_if(tracks_.begin(), tracks_.end(), [](const auto& t) { return t->dead; }),
                  tracks_.end());
    deadTracks_ = 0;
}

void MotionRunner::remove(Motion* motion) {
    if (!motion || !motion->target()) {
        return;
    }
    Batch batch(*this);
    Track* t = find(motion->target());
    if (!t) {
        return;
    }
    for (Slot& s : t->slots) {
        if (s.motion == motion) {
            dropSlot(s);
            --t->live;
        }
    }
    dropIfEmpty(t);
}

void MotionRunner::removeByTag(GraphNode* target, int tag) {
    Batch batch(*this);
    Track* t = find(target);
    if (!t) {
        return;
    }
    for (Slot& s : t->slots) {
        if (s.motion && s.motion->tag() == tag) {
            dropSlot(s);
            --t->live;
            break;
        }
    }
    dropIfEmpty(t);
}

void MotionRunner::removeAll(GraphNode* target) {
    Batch batch(*this);
    Track* t = find(target);
    if (!t) {
        return;
    }
    for (size_t i = 0; i < t->slots.size(); ++i) {
        if (t->slots[i].motion) {
            dropSlot(t->slots[i]);
            --t->live;
        }
    }
    dropIfEmpty(t);
}

Motion* MotionRunner::byTag(const GraphNode* target, int tag) const {
    Track* t = find(target);
    if (!t) {
        return nullptr;
    }
    for (const Slot& s : t->slots) {
        if (s.motion && s.motion->tag() == tag) {
            return s.motion;
        }
    }
    return nullptr;
}

size_t MotionRunner::count(const GraphNode* target) const {
    Track* t = find(target);
    return t ? t->live : 0;
}

void MotionRunner::pause(GraphNode* target) {
    if (Track* t = find(target)) {
        t->paused = true;
    }
}

void MotionRunner::resume(GraphNode* target) {
    if (Track* t = find(target)) {
        t->paused = false;
    }
}

void MotionRunner::update(float dt) {
    Batch batch(*this);
    ++frame_;
    const unsigned long long thisFrame = frame_;
    updating_ = true;
    // Tracks added while stepping are appended and wait for the next frame (their slots are new).
    for (size_t ti = 0; ti < tracks_.size(); ++ti) {
        Track* t = tracks_[ti].get();
        if (t->dead || t->paused || t->live == 0) {
            continue;
        }
        // The node may lose its last other reference inside a motion (remove-self, a call that drops it);
        // hold it until its motions have stepped.
        GraphNode* target = t->target;
        target->retain();
        for (size_t i = 0; i < t->slots.size(); ++i) {
            if (t->paused) {
                break;
            }
            Motion* m = t->slots[i].motion;
            if (!m || t->slots[i].addedFrame >= thisFrame) {
                continue;
            }
            m->step(dt);
            if (m->done() && t->slots[i].motion == m) {
                dropSlot(t->slots[i]);
                --t->live;
            }
        }
        target->release();
    }
    updating_ = false;
    // Sweep emptied slots and tracks, then let go of the motions stopped during the steps.
    for (auto& t : tracks_) {
        if (t->dead) {
            continue;
        }
        if (t->live < t->slots.size()) {
            t->slots.erase(
                std::remove_if(t->slots.begin(), t->slots.end(), [](const Slot& s) { return !s.motion; }),
                t->slots.end());
        }
        if (t->live == 0) {
            dropIfEmpty(t.get());
        }
    }
}

void MotionRunner::clear() {
    Batch batch(*this);
    updating_ = true;
    for (auto& t : tracks_) {
        for (Slot& s : t->slots) {
            if (s.motion) {
                dropSlot(s);
            }
        }
        t->live = 0;
    }
    tracks_.clear();
    byTarget_.clear();
    deadTracks_ = 0;
    updating_ = false;
}

}  // namespace eng
