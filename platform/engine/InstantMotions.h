#pragma once

#include "engine/Counted.h"
#include "engine/Geometry.h"
#include "engine/Motion.h"

#include <functional>

namespace eng {

// Motions that act once, at their first step.

class CallMotion : public InstantMotion {
public:
    bool init(std::function<void()> fn);
    // The target object is not owned; the sender passed to the handler is the motion's node.
    bool init(Counted* object, Handler handler);
    void act() override;
    Motion* clone() const override;
    bool compile(MotionProgram& program) const override;
    Motion* reversed() const override { return clone(); }
    // Runs the call with `sender` as the node passed to a handler.
    void invoke(GraphNode* sender) const;

private:
    std::function<void()> fn_;
    Counted* object_ = nullptr;
    Handler handler_ = nullptr;
};

// Removes the node from its parent (with cleanup by default).
class DetachMotion : public InstantMotion {
public:
    bool init(bool cleanup = true);
    void act() override;
    Motion* clone() const override;
    bool compile(MotionProgram& program) const override;

private:
    bool cleanup_ = true;
};

class ShowMotion : public InstantMotion {
public:
    bool init() { return true; }
    void act() override;
    Motion* clone() const override;
    bool compile(MotionProgram& program) const override;
    Motion* reversed() const override;
};

class HideMotion : public InstantMotion {
public:
    bool init() { return true; }
    void act() override;
    Motion* clone() const override;
    bool compile(MotionProgram& program) const override;
    Motion* reversed() const override;
};

class PlaceMotion : public InstantMotion {
public:
    bool init(const P2& p);
    void act() override;
    Motion* clone() const override;
    bool compile(MotionProgram& program) const override;

private:
    P2 p_;
};

}  // namespace eng
