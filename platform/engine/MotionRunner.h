#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class GraphNode;
class Motion;

// Steps the motions of every node, once per frame, on the drawing thread. Adding, stopping and releasing
// motions or their nodes from inside a motion's own step is safe: removals take effect at once, additions
// first step on the next frame.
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

    void dropSlot(Slot& s);
    void eraseIfEmpty(const GraphNode* target);

    std::unordered_map<const GraphNode*, std::shared_ptr<Track>> tracks_;
    std::vector<const GraphNode*> order_;
    unsigned long long frame_ = 0;
};

}  // namespace eng
