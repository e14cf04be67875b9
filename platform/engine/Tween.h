/*
 * Declares the functions that build single motions and those that combine motions into larger
 * ones, so a whole sequence can be written as one nested expression. Results are autoreleased, so
 * a caller that keeps one for later must retain it.
 */
#pragma once

#include "engine/BasicMotions.h"
#include "engine/CompositeMotions.h"
#include "engine/Counted.h"
#include "engine/Easing.h"
#include "engine/Geometry.h"
#include "engine/InstantMotions.h"

#include <functional>
#include <initializer_list>
#include <vector>

namespace eng {
// Factories for motions; each returns an autoreleased motion, or nullptr when a part is missing.
namespace tween {

MoveTo* move(float seconds, const P2& to);
MoveBy* moveBy(float seconds, const P2& delta);
ScaleTo* scale(float seconds, float s);
ScaleTo* scale(float seconds, float sx, float sy);
ScaleBy* scaleBy(float seconds, float f);
ScaleBy* scaleBy(float seconds, float fx, float fy);
TurnTo* turn(float seconds, float degrees);
TurnBy* turnBy(float seconds, float degrees);
// The opacity is a uint8_t, 0 to 255; a larger int wraps on conversion, so 256 would arrive as 0.
FadeTo* fade(float seconds, uint8_t opacity);
FadeTo* fadeIn(float seconds);
FadeTo* fadeOut(float seconds);
TintTo* tint(float seconds, const RGB8& color);
Blink* blink(float seconds, unsigned times);
Wait* wait(float seconds);

Chain* chain(const std::vector<Motion*>& parts);
// A braced list of motions picks this overload; a list collected at run time uses the vector one.
Chain* chain(std::initializer_list<Motion*> parts);
Together* together(const std::vector<Motion*>& parts);
Together* together(std::initializer_list<Motion*> parts);
Loop* loop(Motion* m, unsigned times);
Forever* forever(Motion* m);
SpeedMotion* speed(Motion* m, float rate);
// Leaving out param passes -1 on to the motion.
EasedMotion* eased(TimedMotion* m, Curve curve, float param = -1.f);

CallMotion* call(std::function<void()> fn);
CallMotion* call(Counted* object, Handler handler);
DetachMotion* detach(bool cleanup = true);
ShowMotion* show();
HideMotion* hide();
PlaceMotion* place(const P2& p);

}  // namespace tween
}  // namespace eng
