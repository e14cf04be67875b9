/*
 * Turns normalised time into eased progress, with one formula per curve. ease() pins both ends
 * before it picks a formula; in between, the back and elastic curves may leave the range 0 to 1.
 */
#include "engine/Easing.h"

#include <cmath>

namespace eng {

namespace {
constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;

// Arcs of equal steepness that meet at 1: the second is lowest at t = 1.5/2.75 with 0.75, and
// 0.5/2.75 to either side adds 0.25.
float bounceOut(float t) {
    if (t < 1.f / 2.75f) {
        return 7.5625f * t * t;
    }
    if (t < 2.f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
}  // namespace

float ease(Curve curve, float t, float param) {
    if (t <= 0.f) {
        return 0.f;
    }
    // Without this the elastic formula would end near 1.0005 with its default period.
    if (t >= 1.f) {
        return 1.f;
    }
    const float rate = param > 0.f ? param : 2.f;
    switch (curve) {
        case Curve::Linear:
            return t;
        case Curve::InPow:
            return std::pow(t, rate);
        case Curve::OutPow:
            return std::pow(t, 1.f / rate);
        case Curve::InOutPow: {
            float u = t * 2.f;
            // Both halves give 0.5 at t = 0.5, so the curve has no jump.
            return u < 1.f ? 0.5f * std::pow(u, rate) : 1.f - 0.5f * std::pow(2.f - u, rate);
        }
        case Curve::SineInOut:
            return easeSineInOut(t);
        case Curve::BackIn:
            return t * t * ((kBack + 1.f) * t - kBack);
        case Curve::BackOut: {
            float u = t - 1.f;
            return u * u * ((kBack + 1.f) * u + kBack) + 1.f;
        }
        case Curve::BackInOut: {
            const float s = kBack * 1.525f;
            float u = t * 2.f;
            if (u < 1.f) {
                return 0.5f * (u * u * ((s + 1.f) * u - s));
            }
            u -= 2.f;
            return 0.5f * (u * u * ((s + 1.f) * u + s)) + 1.f;
        }
        case Curve::ElasticOut: {
            const float period = param > 0.f ? param : 0.3f;
            // The quarter-period shift starts the sine at -1, so the curve leaves from 0.
            const float s = period / 4.f;
            return std::pow(2.f, -10.f * t) * std::sin((t - s) * 2.f * kPi / period) + 1.f;
        }
        case Curve::BounceOut:
            return bounceOut(t);
    }
    return t;
}

}  // namespace eng
