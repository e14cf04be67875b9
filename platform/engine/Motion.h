#pragma once

#include "engine/Counted.h"

namespace eng {

class GraphNode;
class MotionProgram;

// Something that changes a node over frames. A motion runs on one target at a time; run it on another
// node through clone(). Motions change nodes through the node's virtual setters.
class Motion : public Counted {
public:
    ~Motion() override;

    // Starts (or restarts) on `target`; the target is not retained (the runner keeps it alive while
    // stepping).
    virtual void begin(GraphNode* target);
    // Advances by dt seconds. After the step that finishes, leftover() is the part of dt not used.
    virtual void step(float dt) = 0;
    virtual bool done() const { return done_; }
    // Called once when the motion leaves its runner (finished or stopped).
    virtual void end();
    // Stops the motion where it is: later steps do nothing, composites stop stepping their parts.
    void halt();
    bool halted() const { return halted_; }
    // A fresh copy with the same parameters (durations and random values fixed at creation are kept).
    virtual Motion* clone() const = 0;
    // The opposite motion, or nullptr when there is none.
    virtual Motion* reversed() const { return nullptr; }
    // Total duration in seconds; negative when the motion never ends.
    virtual float duration() const { return 0.f; }
    // Appends this motion's steps to `program` so the runner can step it as plain records. False (the
    // default) for motions that step as objects, such as program-defined ones.
    virtual bool compile(MotionProgram& program) const;

    GraphNode* target() const { return target_; }
    float leftover() const { return leftover_; }
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

protected:
    void finish(float leftover) {
        done_ = true;
        leftover_ = leftover;
    }
    void clearDone() {
        done_ = false;
        leftover_ = 0.f;
    }

private:
    friend class MotionRunner;
    // For motions the runner steps as records: the object keeps its target and its done and halted flags
    // without stepping itself.
    void attach(GraphNode* target) {
        target_ = target;
        halted_ = false;
        clearDone();
    }
    void markHalted() { halted_ = true; }

    GraphNode* target_ = nullptr;
    bool done_ = false;
    bool halted_ = false;
    float leftover_ = 0.f;
    int tag_ = -1;
};

// A motion of a fixed duration whose effect is a function of normalised time t in [0,1]. Subclass it and
// override at() for program-defined motions; at() may write the node's values directly.
class TimedMotion : public Motion {
public:
    void begin(GraphNode* target) override;
    void step(float dt) override;
    float duration() const override { return duration_; }
    virtual void at(float t) = 0;
    float elapsed() const { return static_cast<float>(elapsed_); }
    bool initTimed(float seconds);

protected:
    float duration_ = 0.f;

private:
    double elapsed_ = 0.0;
};

// A motion that acts once, at its first step.
class InstantMotion : public Motion {
public:
    void step(float dt) override;
    virtual void act() = 0;
};

}  // namespace eng
