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
// nodes in the order they first got one. Built-in motions step as records (MotionProgram); others
// (program-defined, or made with one that is) step as objects.
//
// The slots of every node lie in one array in that order, so a frame walks them front to back, and a
// slot that only writes its node's values steps there without looking at its node's track. Slots started
// since the array was last packed wait in their node's own list (stepped after its packed ones), stopped
// ones leave holes, and the array is packed again once those are an eighth of it.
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
    bool packed(const Slot& s) const;
    // Rebuilds slots_ from every track's live slots, in step order (outside update only).
    void pack();
    void packIfWorthIt();
    // Whether each slot of `t` may step without looking at `t` (after a pause, a resume, an add).
    void relean(Track* t);
    // Steps a live slot of `t` that is not lean.
    void stepSlot(Track* t, Slot& s, float dt, bool& held);
    // Steps n slots of `t` in order; false when the node was paused on the way.
    bool stepSlots(Track* t, Slot* slots, size_t n, float dt, bool& held);
    // Steps the slots of `t` from its packed slot `from` on, then those waiting in its list.
    void stepTrack(Track* t, size_t from, float dt);

    std::unordered_map<const GraphNode*, Track*> byTarget_;
    std::vector<std::unique_ptr<Track>> tracks_;
    std::vector<Slot> slots_;
    // Stopped slots still in slots_, and slots waiting in the tracks' own lists.
    size_t holes_ = 0;
    size_t waiting_ = 0;
    // Tracks made since the last pack, in order: they come after every packed one and have no packed slots.
    std::vector<Track*> fresh_;
    // Motions stopped while update runs are released after it, never under a running step.
    std::vector<Motion*> graveyard_;
    std::vector<Track*> touched_;
    bool updating_ = false;
    int depth_ = 0;
    size_t deadTracks_ = 0;
};

}  // namespace eng
