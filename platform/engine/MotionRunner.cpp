#include "engine/MotionRunner.h"

#include "engine/GraphNode.h"
#include "engine/Motion.h"
#include "engine/MotionProgram.h"

#include <algorithm>
#include <functional>

namespace eng {

struct MotionRunner::Slot {
    Motion* motion = nullptr;  // retained; nullptr once removed
    // The node's track; nullptr for a hole whose track is gone.
    Track* track = nullptr;
    // False when the object steps itself.
    bool records = false;
    // The step may run program code (an object's step, a call, a detach) that can release the node.
    bool runsCode = true;
    // Records that only write the node's values through its own setters: stepping them runs no program
    // code, so nothing can pause, stop, start or free anything meanwhile.
    bool plain = false;
    // Plain, live and the node not paused: update steps it without looking at the track.
    bool lean = false;
    // The last packed slot of its track: the track's waiting ones step after it.
    bool endsTrack = false;
    // Empty when the object steps itself.
    MotionProgram program;
};

struct MotionRunner::Track {
    GraphNode* target = nullptr;
    // This node's slots in slots_, in the order they started.
    size_t first = 0;
    size_t count = 0;
    // Started since the last pack, after the packed ones. Never grows while update steps it, so a running
    // program stays where it is: motions added during an update wait in `incoming` and join at its end
    // (they first step on the next frame anyway).
    std::vector<Slot> waiting;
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
    for (size_t i = t->first; i < t->first + t->count; ++i) {
        Slot& s = const_cast<Slot&>(slots_[i]);
        if (s.motion && pred(s)) {
            return &s;
        }
    }
    for (std::vector<Slot>* list : {&t->waiting, &t->incoming}) {
        for (Slot& s : *list) {
            if (s.motion && pred(s)) {
                return &s;
            }
        }
    }
    return nullptr;
}

bool MotionRunner::packed(const Slot& s) const {
    std::less<const Slot*> before;
    return !slots_.empty() && !before(&s, slots_.data()) && before(&s, slots_.data() + slots_.size());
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
        fresh_.push_back(t);
        byTarget_[target] = t;
        t->paused = paused;
    } else if (t->live == 0) {
        // An emptied track may belong to a new node at the address of a freed one.
        if (t->paused != paused) {
            t->paused = paused;
            relean(t);
        }
    }
    t->target = target;
    motion->retain();
    // Running one motion object twice would step it twice per frame; restart it instead.
    while (Slot* s = findSlot(t, [motion](const Slot& x) { return x.motion == motion; })) {
        dropFrom(t, *s);
    }
    touch(t);
    std::vector<Slot>& into = updating_ ? t->incoming : t->waiting;
    if (!updating_) {
        ++waiting_;
    }
    into.emplace_back();
    Slot& s = into.back();
    s.motion = motion;
    s.track = t;
    ++t->live;
    if (motion->compile(s.program)) {
        s.records = true;
        s.runsCode = s.program.runsCode();
        motion->attach(target);
        s.program.begin(target);
        s.plain = s.program.plain();
        s.lean = s.plain && !t->paused;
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
    if (s.motion && packed(s)) {
        ++holes_;
    }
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
    s.lean = false;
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
    // Its packed slots are holes already; they forget the track, which a sweep may free before a pack.
    for (size_t i = t->first; i < t->first + t->count; ++i) {
        slots_[i].track = nullptr;
        slots_[i].endsTrack = false;
    }
    t->count = 0;
    waiting_ -= t->waiting.size();
    t->waiting.clear();
    t->incoming.clear();
    ++deadTracks_;
}

void MotionRunner::sweep() {
    auto dead = [](const Track* t) { return t->dead; };
    touched_.erase(std::remove_if(touched_.begin(), touched_.end(), dead), touched_.end());
    fresh_.erase(std::remove_if(fresh_.begin(), fresh_.end(), dead), fresh_.end());
    tracks_.erase(std::remove_if(tracks_.begin(), tracks_.end(), [](const auto& t) { return t->dead; }),
                  tracks_.end());
    deadTracks_ = 0;
}

void MotionRunner::pack() {
    std::vector<Slot> next;
    next.reserve(slots_.size() - holes_ + waiting_);
    for (const auto& track : tracks_) {
        Track* t = track.get();
        const size_t first = next.size();
        if (!t->dead) {
            for (size_t i = t->first; i < t->first + t->count; ++i) {
                if (slots_[i].motion) {
                    next.push_back(std::move(slots_[i]));
                }
            }
            for (Slot& s : t->waiting) {
                if (s.motion) {
                    next.push_back(std::move(s));
                }
            }
        }
        // Let go of the list's memory too: most nodes start their motions once.
        std::vector<Slot>().swap(t->waiting);
        t->first = first;
        t->count = next.size() - first;
        if (t->count > 0) {
            for (size_t i = first; i + 1 < next.size(); ++i) {
                next[i].endsTrack = false;
            }
            next.back().endsTrack = true;
        }
    }
    slots_.swap(next);
    holes_ = 0;
    waiting_ = 0;
    fresh_.clear();
}

void MotionRunner::packIfWorthIt() {
    // Only from the outermost operation: nothing below it is looking at a slot.
    const size_t stale = holes_ + waiting_;
    if (!updating_ && depth_ == 1 && stale > 0 && stale * 8 >= slots_.size()) {
        pack();
    }
}

void MotionRunner::relean(Track* t) {
    auto set = [t](Slot& s) { s.lean = s.motion && s.plain && !t->paused; };
    for (size_t i = t->first; i < t->first + t->count; ++i) {
        set(slots_[i]);
    }
    for (std::vector<Slot>* list : {&t->waiting, &t->incoming}) {
        for (Slot& s : *list) {
            set(s);
        }
    }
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
    for (size_t i = t->first; i < t->first + t->count; ++i) {
        if (slots_[i].motion) {
            dropFrom(t, slots_[i]);
        }
    }
    for (std::vector<Slot>* list : {&t->waiting, &t->incoming}) {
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
    if (Track* t = find(target); t && !t->paused) {
        t->paused = true;
        relean(t);
    }
}

void MotionRunner::resume(GraphNode* target) {
    if (Track* t = find(target); t && t->paused) {
        t->paused = false;
        relean(t);
    }
}

void MotionRunner::stepSlot(Track* t, Slot& s, float dt, bool& held) {
    Motion* m = s.motion;
    // The node may lose its last other reference inside a motion that runs program code (remove-self, a
    // call that drops it): hold it from the first such motion until its motions have stepped. The other
    // records only write the node's values.
    if (s.runsCode && !held) {
        t->target->retain();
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

bool MotionRunner::stepSlots(Track* t, Slot* slots, size_t n, float dt, bool& held) {
    for (size_t i = 0; i < n; ++i) {
        Slot& s = slots[i];
        if (s.lean) {
            float leftover = 0.f;
            if (s.program.step(dt, leftover)) {
                s.motion->finish(leftover);
                dropFrom(t, s);
            }
            continue;
        }
        if (!s.motion) {
            continue;
        }
        if (t->paused) {
            return false;
        }
        stepSlot(t, s, dt, held);
    }
    return !t->paused;
}

void MotionRunner::stepTrack(Track* t, size_t from, float dt) {
    if (t->dead || t->paused || t->live == 0) {
        return;
    }
    GraphNode* target = t->target;
    bool held = false;
    const size_t end = t->first + t->count;
    if (stepSlots(t, slots_.data() + from, end - from, dt, held) && !t->waiting.empty()) {
        stepSlots(t, t->waiting.data(), t->waiting.size(), dt, held);
    }
    if (held) {
        target->release();
    }
}

void MotionRunner::update(float dt) {
    Batch batch(*this);
    packIfWorthIt();
    updating_ = true;
    // Nothing grows while stepping: slots started meanwhile wait in their track's incoming list, and
    // tracks made meanwhile are appended (their slots are incoming too).
    Slot* const slots = slots_.data();
    const size_t n = slots_.size();
    const bool anyWaiting = waiting_ > 0;
    for (size_t i = 0; i < n;) {
        Slot& s = slots[i];
        if (s.lean) {
            float leftover = 0.f;
            if (s.program.step(dt, leftover)) {
                s.motion->finish(leftover);
                dropFrom(s.track, s);
            }
        } else if (s.motion) {
            // Program code may run from here on: the rest of this node's motions step track by track.
            Track* t = s.track;
            stepTrack(t, i, dt);
            i = t->first + t->count;
            continue;
        }
        if (anyWaiting && s.endsTrack && s.track && !s.track->waiting.empty()) {
            stepTrack(s.track, i + 1, dt);
        }
        ++i;
    }
    // Tracks made since the last pack come after every packed one.
    const size_t freshCount = fresh_.size();
    for (size_t k = 0; k < freshCount; ++k) {
        Track* t = fresh_[k];
        stepTrack(t, t->first + t->count, dt);
    }
    updating_ = false;
    // Let motions added during the steps join, drop emptied tracks; the motions stopped during the steps
    // are let go of after this.
    auto gone = [](const Slot& s) { return !s.motion; };
    std::vector<Track*> touched;
    touched.swap(touched_);
    for (Track* t : touched) {
        t->touched = false;
        if (t->dead) {
            continue;
        }
        const size_t before = t->waiting.size();
        t->waiting.erase(std::remove_if(t->waiting.begin(), t->waiting.end(), gone), t->waiting.end());
        for (Slot& s : t->incoming) {
            if (s.motion) {
                t->waiting.push_back(std::move(s));
            }
        }
        t->incoming.clear();
        waiting_ = waiting_ - before + t->waiting.size();
        if (t->live == 0) {
            dropIfEmpty(t);
        }
    }
    if (touched_.empty()) {
        touched.clear();
        touched_.swap(touched);  // keeps the capacity
    }
    packIfWorthIt();
}

void MotionRunner::clear() {
    Batch batch(*this);
    updating_ = true;
    for (Slot& s : slots_) {
        dropSlot(s);
    }
    for (size_t ti = 0; ti < tracks_.size(); ++ti) {
        Track* t = tracks_[ti].get();
        for (std::vector<Slot>* list : {&t->waiting, &t->incoming}) {
            for (size_t i = 0; i < list->size(); ++i) {
                dropSlot((*list)[i]);
            }
        }
        t->live = 0;
    }
    touched_.clear();
    fresh_.clear();
    tracks_.clear();
    byTarget_.clear();
    slots_.clear();
    holes_ = 0;
    waiting_ = 0;
    deadTracks_ = 0;
    updating_ = false;
}

}  // namespace eng
