#include "engine/MotionRunner.h"

#include "engine/GraphNode.h"
#include "engine/Motion.h"
#include "engine/MotionProgram.h"

#include <algorithm>

namespace eng {

struct MotionRunner::Slot {
    Motion* motion = nullptr;  // retained; nullptr once removed
    unsigned long long addedFrame = 0;
    // False when the object steps itself (program is then empty).
    bool records = false;
    // The step may run program code (an object's step, a call, a detach) that can release the node.
    bool runsCode = true;
    MotionProgram program;
};

struct MotionRunner::Track {
    GraphNode* target = nullptr;
    // Never grows while update steps it, so a running program stays where it is: motions added during an
    // update wait in `incoming` and join at its end (they first step on the next frame anyway).
    std::vector<Slot> slots;
    std::vector<Slot> incoming;
    size_t live = 0;
    bool paused = false;
    bool dead = false;
    // Listed in touched_: a slot was dropped or added since the last update swept it.
    bool touched = false;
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

template <class Pred>
MotionRunner::Slot* MotionRunner::findSlot(Track* t, Pred pred) const {
    for (std::vector<Slot>* list : {&t->slots, &t->incoming}) {
        for (Slot& s : *list) {
            if (s.motion && pred(s)) {
                return &s;
            }
        }
    }
    return nullptr;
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
    while (Slot* s = findSlot(t, [motion](const Slot& x) { return x.motion == motion; })) {
        dropFrom(t, *s);
    }
    touch(t);
    std::vector<Slot>& into = updating_ ? t->incoming : t->slots;
    into.emplace_back();
    Slot& s = into.back();
    s.motion = motion;
    s.addedFrame = frame_;
    ++t->live;
    if (motion->compile(s.program)) {
        s.records = true;
        s.runsCode = s.program.runsCode();
        motion->attach(target);
        s.program.begin(target);
    } else {
        s.program = MotionProgram();
        motion->begin(target);
    }
}

void MotionRunner::touch(Track* t) {
    if (!t->touched) {
        t->touched = true;
        touched_.push_back(t);
    }
}

void MotionRunner::dropFrom(Track* t, Slot& s) {
    dropSlot(s);
    --t->live;
    touch(t);
}

void MotionRunner::dropSlot(Slot& s) {
    Motion* m = s.motion;
    if (!m) {
        return;
    }
    s.motion = nullptr;
    if (s.records) {
        // The program stays in its slot (a step of it may be running) until the slot is swept.
        s.program.halt();
        m->markHalted();
    } else {
        m->halt();
    }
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
    t->incoming.clear();
    ++deadTracks_;
}

void MotionRunner::sweep() {
    touched_.erase(std::remove_if(touched_.begin(), touched_.end(), [](const Track* t) { return t->dead; }),
                   touched_.end());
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
    while (Slot* s = findSlot(t, [motion](const Slot& x) { return x.motion == motion; })) {
        dropFrom(t, *s);
    }
    dropIfEmpty(t);
}

void MotionRunner::removeByTag(GraphNode* target, int tag) {
    Batch batch(*this);
    Track* t = find(target);
    if (!t) {
        return;
    }
    if (Slot* s = findSlot(t, [tag](const Slot& x) { return x.motion->tag() == tag; })) {
        dropFrom(t, *s);
    }
    dropIfEmpty(t);
}

void MotionRunner::removeAll(GraphNode* target) {
    Batch batch(*this);
    Track* t = find(target);
    if (!t) {
        return;
    }
    // Dropping a motion never adds to this track, but it may stop others: index, and look again.
    for (std::vector<Slot>* list : {&t->slots, &t->incoming}) {
        for (size_t i = 0; i < list->size(); ++i) {
            if ((*list)[i].motion) {
                dropFrom(t, (*list)[i]);
            }
        }
    }
    dropIfEmpty(t);
}

Motion* MotionRunner::byTag(const GraphNode* target, int tag) const {
    Track* t = find(target);
    if (!t) {
        return nullptr;
    }
    Slot* s = findSlot(t, [tag](const Slot& x) { return x.motion->tag() == tag; });
    return s ? s->motion : nullptr;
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
        // Tracks, their slots and their nodes lie all over the heap: ask for those a few tracks ahead while
        // this one steps.
        if (ti + 16 < tracks_.size()) {
            const char* a = reinterpret_cast<const char*>(tracks_[ti + 16].get());
            __builtin_prefetch(a);
            __builtin_prefetch(a + 64);
        }
        if (ti + 8 < tracks_.size()) {
            const Track* ahead = tracks_[ti + 8].get();
            const char* a = reinterpret_cast<const char*>(ahead->target);
            __builtin_prefetch(a);
            __builtin_prefetch(a + 64);
            const char* b = reinterpret_cast<const char*>(ahead->slots.data());
            // The two slots a node usually has.
            static_assert(2 * sizeof(Slot) <= 6 * 64, "two slots in six lines");
            __builtin_prefetch(b);
            __builtin_prefetch(b + 64);
            __builtin_prefetch(b + 128);
            __builtin_prefetch(b + 192);
            __builtin_prefetch(b + 256);
            __builtin_prefetch(b + 320);
        }
        Track* t = tracks_[ti].get();
        if (t->dead || t->paused || t->live == 0) {
            continue;
        }
        // The node may lose its last other reference inside a motion that runs program code (remove-self,
        // a call that drops it): hold it from the first such motion until its motions have stepped. The
        // other records only write the node's values.
        GraphNode* target = t->target;
        bool held = false;
        Slot* slots = t->slots.data();
        const size_t n = t->slots.size();
        for (size_t i = 0; i < n; ++i) {
            if (t->paused) {
                break;
            }
            Slot& s = slots[i];
            Motion* m = s.motion;
            if (!m || s.addedFrame >= thisFrame) {
                continue;
            }
            if (s.runsCode && !held) {
                target->retain();
                held = true;
            }
            bool finished = false;
            if (s.records) {
                float leftover = 0.f;
                finished = s.program.step(dt, leftover);
                if (finished && s.motion == m) {
                    m->finish(leftover);
                }
            } else {
                m->step(dt);
                finished = m->done();
            }
            if (finished && s.motion == m) {
                dropFrom(t, s);
            }
        }
        if (held) {
            target->release();
        }
    }
    updating_ = false;
    // Sweep the emptied slots of the tracks that changed, let motions added during the steps join, drop
    // emptied tracks; the motions stopped during the steps are let go of after this.
    auto gone = [](const Slot& s) { return !s.motion; };
    std::vector<Track*> touched;
    touched.swap(touched_);
    for (Track* t : touched) {
        t->touched = false;
        if (t->dead) {
            continue;
        }
        t->slots.erase(std::remove_if(t->slots.begin(), t->slots.end(), gone), t->slots.end());
        t->incoming.erase(std::remove_if(t->incoming.begin(), t->incoming.end(), gone), t->incoming.end());
        if (!t->incoming.empty()) {
            std::move(t->incoming.begin(), t->incoming.end(), std::back_inserter(t->slots));
            t->incoming.clear();
        }
        if (t->live == 0) {
            dropIfEmpty(t);
        }
    }
    if (touched_.empty()) {
        touched.clear();
        touched_.swap(touched);  // keeps the capacity
    }
}

void MotionRunner::clear() {
    Batch batch(*this);
    updating_ = true;
    for (size_t ti = 0; ti < tracks_.size(); ++ti) {
        Track* t = tracks_[ti].get();
        for (std::vector<Slot>* list : {&t->slots, &t->incoming}) {
            for (size_t i = 0; i < list->size(); ++i) {
                dropSlot((*list)[i]);
            }
        }
        t->live = 0;
    }
    touched_.clear();
    tracks_.clear();
    byTarget_.clear();
    deadTracks_ = 0;
    updating_ = false;
}

}  // namespace eng
