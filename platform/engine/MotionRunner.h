#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class GraphNode;
class Motion;

// Steps the motions of every node, once per frame, on the drawing thread. Adding, stopping and releasing
// motions or their nodes from inside a motion's own step is safe: removals take effect at once, additions
// first step on the next frame. Within a frame a node's motions step in the order they were started, and
// nodes in the order they first got one. Built-in motions step as records (MotionProgram) kept in one
// block per node; others (program-defined, or made with one that is) step as objects.
class MotionRunner {
public:
    MotionRunner();
    ~MotionRunner();
    MotionRunner(const MotionRunner&) = delete;
    MotionRunner& operator=(const MotionRunner&) = delete;

    // Retains the motion and begins it on `target`.
    void add(Motion* motion, GraphNode* target, bool paused);
    void remove(Motion* motion);
    void removeByTag(GraphNode* target, int tag);
    void removeAll(GraphNode* target);
    Motion* byTag(const GraphNode* target, int tag) const;
    size_t count(const GraphNode* target) const;
    void pause(GraphNode* target);
    void resume(GraphNode* target);
    void update(float dt);
    void clear();

private:
    struct Slot;
    struct Track;
    class Batch;

    Track* find(const GraphNode* target) const;
    // The first live slot of `t` (running, then added during this update) that `pred` accepts.
    template <class Pred>
    Slot* findSlot(Track* t, Pred pred) const;
    void dropSlot(Slot& s);
    // Drops a live slot of `t` and notes `t` for the sweep at the end of the (next) update.
    void dropFrom(Track* t, Slot& s);
    void touch(Track* t);
    // Forgets a track without live motions (outside update; update sweeps at its end).
    void dropIfEmpty(Track* t);
    void sweep();

    std::unordered_map<const GraphNode*, Track*> byTarget_;
    std::vector<std::unique_ptr<Track>> tracks_;
    // Motions stopped while update runs are released after it, never under a running step.
    std::vector<Motion*> graveyard_;
    std::vector<Track*> touched_;
    bool updating_ = false;
    int depth_ = 0;
    size_t deadTracks_ = 0;
    unsigned long long frame_ = 0;
};

}  // namespace eng
