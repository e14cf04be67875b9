#pragma once

#include "engine/Geometry.h"
#include "engine/Motion.h"

namespace eng {

// Timed motions that change one property of the target through its virtual setters.

class MoveTo : public TimedMotion {
public:
    bool init(float seconds, const P2& to);
    void begin(GraphNode* target) override;
    void at(float t) override;
    Motion* clone() const override;
    bool compile(MotionProgram& program) const override;

private:
    P2 from_, to_;
};

// Adds each step's share of the delta to wherever the node is, so that it composes with anything else
// that moves the same node meanwhile (a parallax layer's scroll, a second relative motion).
class MoveBy : public TimedMotion {
public:
    bool init(float seconds, const P2& delta);
    void begin(GraphNode* target) override;
    void at(float t) override;
    Motion* clone() const override;
    bool compile(MotionProgram& program) const override;
    Motion* reversed() const override;

private:
    P2 applied_, delta_;
};

// Scales x and y separately; the last step writes the exact target values.
class ScaleTo : public TimedMotion {
public:
    bool init(float seconds, float sx, float sy);
    void begin(GraphNode* target) override;
    void at(float t) override;
    Motion* clone() const override;
    bool compile(MotionProgram& program) const override;
    float targetX() const { return toX_; }
    float targetY() const { return toY_; }

protected:
    float fromX_ = 1.f, fromY_ = 1.f, toX_ = 1.f, toY_ = 1.f;
};

class ScaleBy : public ScaleTo {
public:
    bool init(float seconds, float fx, float fy);
    void begin(GraphNode* target) override;
    Motion* clone() const override;
    bool compile(MotionProgram& program) const override;
    Motion* reversed() const override;

private:
    float fx_ = 1.f, fy_ = 1.f;
};

// Turns to an angle the short way round (the end angle may differ from the target by a multiple of 360).
class TurnTo : public TimedMotion {
public:
    bool init(float seconds, float degrees);
    void begin(GraphNode* target) override;
    void at(float t) override;
    Motion* clone() const override;
    bool compile(MotionProgram& program) const override;

private:
    float from_ = 0.f, to_ = 0.f, diff_ = 0.f;
};

class TurnBy : public TimedMotion {
public:
    bool init(float seconds, float degrees);
    void begin(GraphNode* target) override;
    void at(float t) override;
    Motion* clone() const override;
    bool compile(MotionProgram& program) const override;
    Motion* reversed() const override;

private:
    float from_ = 0.f, delta_ = 0.f;
};

// Fades from the current opacity to a target opacity.
class FadeTo : public TimedMotion {
public:
    enum class Kind { To, In, Out };
    bool init(float seconds, uint8_t opacity, Kind kind = Kind::To);
    void begin(GraphNode* target) override;
    void at(float t) override;
    Motion* clone() const override;
    bool compile(MotionProgram& program) const override;
    Motion* reversed() const override;

private:
    uint8_t from_ = 255, to_ = 255;
    Kind kind_ = Kind::To;
};

class TintTo : public TimedMotion {
public:
    bool init(float seconds, const RGB8& color);
    void begin(GraphNode* target) override;
    void at(float t) override;
    Motion* clone() const override;
    bool compile(MotionProgram& program) const override;

private:
    RGB8 from_, to_;
};

class Wait : public TimedMotion {
public:
    bool init(float seconds) { return initTimed(seconds); }
    void at(float) override {}
    Motion* clone() const override;
    bool compile(MotionProgram& program) const override;
    Motion* reversed() const override { return clone(); }
};

// Hides and shows the target `times` times over the duration; restores the visibility it started with.
class Blink : public TimedMotion {
public:
    bool init(float seconds, unsigned times);
    void begin(GraphNode* target) override;
    void at(float t) override;
    void end() override;
    Motion* clone() const override;
    bool compile(MotionProgram& program) const override;
    Motion* reversed() const override { return clone(); }

private:
    unsigned times_ = 1;
    bool original_ = true;
};

}  // namespace eng
