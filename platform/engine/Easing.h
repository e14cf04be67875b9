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

}  // namespace eng
