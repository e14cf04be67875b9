#pragma once

#include <cmath>

namespace eng {

// Easing curves for timed motions. `param` is the rate of the power curves (default 2) and the period of
// the elastic curve (default 0.3); the other curves ignore it.
enum class Curve {
    Linear,
    InOutPow,
    OutPow,
    InPow,
    SineInOut,
    BackIn,
    BackOut,
    BackInOut,
    ElasticOut,
    BounceOut
};

// Maps normalised time t in [0,1] to eased progress; f(0) = 0 and f(1) = 1 for every curve.
float ease(Curve curve, float t, float param = -1.f);

// ease() without the call for the curves that motions use most; same results.
inline float easeSineInOut(float t) {
    return -0.5f * (std::cos(3.14159265358979323846f * t) - 1.f);
}
inline float easeInline(Curve curve, float t, float param = -1.f) {
    if (t > 0.f && t < 1.f) {
        if (curve == Curve::SineInOut) {
            return easeSineInOut(t);
        }
        if (curve == Curve::Linear) {
            return t;
        }
    }
    return ease(curve, t, param);
}

}  // namespace eng
