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
    bool paused = false;
    bool busy = false;
};

MotionRunner::MotionRunner() = default;

MotionRunner::~MotionRunner() {
    clear();
}

void MotionRunner::add(Motion* motion, GraphNode* target, bool paused) {
    if (!motion || !target) {
        return;
    }
    auto& track = tracks_[target];
    if (!track) {
        track = std::make_shared<Track>();
        track->target = target;
        track->paused = paused;
        order_.push_back(target);
    }
    motion->retain();
    // Running one motion object twice would step it twice per frame; restart it instead.
    for (Slot& s : track->slots) {
        if (s.motion == motion) {
            s.motion = nullptr;
            motion->release();
        }
    }
    track->slots.push_back(Slot{motion, frame_});
    motion->begin(target);
}

void MotionRunner::dropSlot(Slot& s) {
    Motion* m = s.motion;
    if (!m) {
        return;
    }
    s.motion = nullptr;
    m->halt();
    m->release();
}

void MotionRunner::eraseIfEmpty(const GraphNode* target) {
    auto it = tracks_.find(target);
    if (it == tracks_.end() || it->second->busy) {
        return;
    }
    auto& slots = it->second->slots;
    slots.erase(std::remove_if(slots.begin(), slots.end(), [](const Slot& s) { return !s.motion; }),
                slots.end());
    if (slots.empty()) {
        tracks_.erase(it);
        order_.erase(std::remove(order_.begin(), order_.end(), target), order_.end());
    }
}

void MotionRunner::remove(Motion* motion) {
    if (!motion || !motion->target()) {
        return;
    }
    auto it = tracks_.find(motion->target());
    if (it == tracks_.end()) {
        return;
    }
    auto keep = it->second;
    for (Slot& s : keep->slots) {
        if (s.motion == motion) {
            dropSlot(s);
        }
    }
    eraseIfEmpty(keep->target);
}

void MotionRunner::removeByTag(GraphNode* target, int tag) {
    auto it = tracks_.find(target);
    if (it == tracks_.end()) {
        return;
    }
    auto keep = it->second;
    for (Slot& s : keep->slots) {
        if (s.motion && s.motion->tag() == tag) {
            dropSlot(s);
            break;
        }
    }
    eraseIfEmpty(target);
}

void MotionRunner::removeAll(GraphNode* target) {
    auto it = tracks_.find(target);
    if (it == tracks_.end()) {
        return;
    }
    auto keep = it->second;
    for (size_t i = 0; i < keep->slots.size(); ++i) {
        dropSlot(keep->slots[i]);
    }
    eraseIfEmpty(target);
}

Motion* MotionRunner::byTag(const GraphNode* target, int tag) const {
    auto it = tracks_.find(target);
    if (it == tracks_.end()) {
        return nullptr;
    }
    for (const Slot& s : it->second->slots) {
        if (s.motion && s.motion->tag() == tag) {
            return s.motion;
        }
    }
    return nullptr;
}

size_t MotionRunner::count(const GraphNode* target) const {
    auto it = tracks_.find(target);
    if (it == tracks_.end()) {
        return 0;
    }
    return static_cast<size_t>(std::count_if(it->second->slots.begin(), it->second->slots.end(),
                                             [](const Slot& s) { return s.motion; }));
}

void MotionRunner::pause(GraphNode* target) {
    auto it = tracks_.find(target);
    if (it != tracks_.end()) {
        it->second->paused = true;
    }
}

void MotionRunner::resume(GraphNode* target) {
    auto it = tracks_.find(target);
    if (it != tracks_.end()) {
        it->second->paused = false;
    }
}

void MotionRunner::update(float dt) {
    ++frame_;
    const unsigned long long thisFrame = frame_;
    std::vector<const GraphNode*> targets = order_;
    for (const GraphNode* key : targets) {
        auto it = tracks_.find(key);
        if (it == tracks_.end() || it->second->paused) {
            continue;
        }
        std::shared_ptr<Track> track = it->second;
        GraphNode* target = track->target;
        // The node may lose its last other reference inside a motion (remove-self, a call that drops it);
        // hold it until its motions have stepped.
        target->retain();
        track->busy = true;
        for (size_t i = 0; i < track->slots.size(); ++i) {
            if (track->paused) {
                break;
            }
            Motion* m = track->slots[i].motion;
            if (!m || track->slots[i].addedFrame >= thisFrame) {
                continue;
            }
            m->retain();
            m->step(dt);
            if (m->done() && i < track->slots.size() && track->slots[i].motion == m) {
                dropSlot(track->slots[i]);
            }
            m->release();
        }
        track->busy = false;
        bool gone = tracks_.find(key) == tracks_.end() || tracks_.find(key)->second != track;
        if (!gone) {
            eraseIfEmpty(key);
        }
        target->release();
    }
}

void MotionRunner::clear() {
    auto all = tracks_;
    for (auto& kv : all) {
        for (Slot& s : kv.second->slots) {
            dropSlot(s);
        }
    }
    tracks_.clear();
    order_.clear();
}

}  // namespace eng
