#pragma once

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
//
// 0.5 - 0.5 cos(pi t) as 0.5 + 0.5 sin(x), x = pi (t - 1/2) in [-pi/2, pi/2], by the sine's series to x^11
// in float: within 1.4e-7 of the exact curve over (0, 1), as close as the float cosine gets, without its
// range reduction or call and with a short chain of multiplies (a frame full of swaying nodes feels
// both). Callers keep t inside (0, 1).
inline float easeSineInOut(float t) {
    const float x = 3.14159265358979323846f * (t - 0.5f);
    const float x2 = x * x;
    const float x4 = x2 * x2;
    const float low = 1.f - x2 * (1.f / 6);
    const float mid = (1.f / 120) - x2 * (1.f / 5040);
    const float high = (1.f / 362880) - x2 * (1.f / 39916800);
    return 0.5f + 0.5f * (x * (low + x4 * (mid + x4 * high)));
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
