/*
 * Gives each motion type a short free function that passes its arguments on to make and returns
 * the result. Nothing here keeps state or checks a duration, count, pointer or part, so the motion
 * classes themselves decide what they accept.
 */
#include "engine/Tween.h"

namespace eng {
namespace tween {

MoveTo* move(float seconds, const P2& to) {
    return make<MoveTo>(seconds, to);
}
MoveBy* moveBy(float seconds, const P2& delta) {
    return make<MoveBy>(seconds, delta);
}
ScaleTo* scale(float seconds, float s) {
    // One factor serves both axes: scale(1.f, 2.f) asks for 2 horizontally and 2 vertically.
    return make<ScaleTo>(seconds, s, s);
}
ScaleTo* scale(float seconds, float sx, float sy) {
    return make<ScaleTo>(seconds, sx, sy);
}
ScaleBy* scaleBy(float seconds, float f) {
    return make<ScaleBy>(seconds, f, f);
}
ScaleBy* scaleBy(float seconds, float fx, float fy) {
    return make<ScaleBy>(seconds, fx, fy);
}
TurnTo* turn(float seconds, float degrees) {
    return make<TurnTo>(seconds, degrees);
}
TurnBy* turnBy(float seconds, float degrees) {
    return make<TurnBy>(seconds, degrees);
}
FadeTo* fade(float seconds, uint8_t opacity) {
    return make<FadeTo>(seconds, opacity, FadeTo::Kind::To);
}
FadeTo* fadeIn(float seconds) {
    // The kind travels with the opacity because the number alone could not tell fadeIn(s) from
    // fade(s, 255). The cast keeps the argument a uint8_t, as in fade; the bare literal would be
    // an int.
    return make<FadeTo>(seconds, static_cast<uint8_t>(255), FadeTo::Kind::In);
}
FadeTo* fadeOut(float seconds) {
    return make<FadeTo>(seconds, static_cast<uint8_t>(0), FadeTo::Kind::Out);
}
TintTo* tint(float seconds, const RGB8& color) {
    return make<TintTo>(seconds, color);
}
Blink* blink(float seconds, unsigned times) {
    return make<Blink>(seconds, times);
}
Wait* wait(float seconds) {
    return make<Wait>(seconds);
}

Chain* chain(const std::vector<Motion*>& parts) {
    return make<Chain>(parts);
}
Chain* chain(std::initializer_list<Motion*> parts) {
    // Copies the pointers into a vector, so both overloads hand Chain the same argument type and
    // nothing refers to the braced list's short-lived array.
    return make<Chain>(std::vector<Motion*>(parts));
}
Together* together(const std::vector<Motion*>& parts) {
    return make<Together>(parts);
}
Together* together(std::initializer_list<Motion*> parts) {
    return make<Together>(std::vector<Motion*>(parts));
}
Loop* loop(Motion* m, unsigned times) {
    return make<Loop>(m, times);
}
Forever* forever(Motion* m) {
    return make<Forever>(m);
}
SpeedMotion* speed(Motion* m, float rate) {
    return make<SpeedMotion>(m, rate);
}
EasedMotion* eased(TimedMotion* m, Curve curve, float param) {
    // The last argument is fixed to false, so callers of this factory choose only the curve and
    // its parameter.
    return make<EasedMotion>(m, curve, param, false);
}

CallMotion* call(std::function<void()> fn) {
    return make<CallMotion>(std::move(fn));
}
CallMotion* call(Counted* object, Handler handler) {
    return make<CallMotion>(object, handler);
}
DetachMotion* detach(bool cleanup) {
    return make<DetachMotion>(cleanup);
}
ShowMotion* show() {
    return make<ShowMotion>();
}
HideMotion* hide() {
    return make<HideMotion>();
}
PlaceMotion* place(const P2& p) {
    return make<PlaceMotion>(p);
}

}  // namespace tween
}  // namespace eng
