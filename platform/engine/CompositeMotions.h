#pragma once

#include "engine/Easing.h"
#include "engine/Motion.h"

#include <cstddef>
#include <vector>

namespace eng {

// Motions made of other motions. Parts are retained; time left over by a finished part flows into the next.

// Runs its parts one after the other; the last part may run forever.
class Chain : public Motion {
public:
    ~Chain() override;
    bool init(const std::vector<Motion*>& parts);
    void begin(GraphNode* target) override;
    void step(float dt) override;
    void end() override;
    bool compile(MotionProgram& program) const override;
    Motion* clone() const override;
    Motion* reversed() const override;
    float duration() const override;

private:
    std::vector<Motion*> parts_;
    size_t index_ = 0;
};

// Runs its parts at the same time; done when all are.
class Together : public Motion {
public:
    ~Together() override;
    bool init(const std::vector<Motion*>& parts);
    void begin(GraphNode* target) override;
    void step(float dt) override;
    void end() override;
    Motion* clone() const override;
    Motion* reversed() const override;
    float duration() const override;

private:
    std::vector<Motion*> parts_;
};

// Runs a motion `times` times.
class Loop : public Motion {
public:
    ~Loop() override;
    bool init(Motion* inner, unsigned times);
    void begin(GraphNode* target) override;
    void step(float dt) override;
    void end() override;
    Motion* clone() const override;
    Motion* reversed() const override;
    float duration() const override;
    Motion* inner() const { return inner_; }

private:
    Motion* inner_ = nullptr;
    unsigned times_ = 1;
    unsigned count_ = 0;
};

// Restarts a motion whenever it finishes; never done.
class Forever : public Motion {
public:
    ~Forever() override;
    bool init(Motion* inner);
    void begin(GraphNode* target) override;
    void step(float dt) override;
    void end() override;
    bool compile(MotionProgram& program) const override;
    Motion* clone() const override;
    Motion* reversed() const override;
    float duration() const override { return -1.f; }
    Motion* inner() const { return inner_; }

private:
    Motion* inner_ = nullptr;
};

// Runs a motion faster (rate > 1) or slower.
class SpeedMotion : public Motion {
public:
    ~SpeedMotion() override;
    bool init(Motion* inner, float rate);
    void begin(GraphNode* target) override;
    void step(float dt) override;
    void end() override;
    Motion* clone() const override;
    Motion* reversed() const override;
    float duration() const override;
    void setRate(float rate) { rate_ = rate > 0.f ? rate : rate_; }
    float rate() const { return rate_; }

private:
    Motion* inner_ = nullptr;
    float rate_ = 1.f;
};

// Runs a timed motion along an easing curve.
class EasedMotion : public TimedMotion {
public:
    ~EasedMotion() override;
    bool init(TimedMotion* inner, Curve curve, float param, bool mirrored = false);
    void begin(GraphNode* target) override;
    void at(float t) override;
    void end() override;
    bool compile(MotionProgram& program) const override;
    Motion* clone() const override;
    Motion* reversed() const override;

private:
    TimedMotion* inner_ = nullptr;
    Curve curve_ = Curve::Linear;
    float param_ = -1.f;
    bool mirrored_ = false;
};

}  // namespace eng
