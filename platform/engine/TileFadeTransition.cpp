#include "engine/TileFadeTransition.h"

#include "engine/Counted.h"

#include <algorithm>

namespace eng {

TileFadeTransition* TileFadeTransition::create(float seconds, SceneRoot* incoming) {
    return make<TileFadeTransition>(seconds, incoming);
}

float TileFadeTransition::tileCoverage(int column, int row) const {
    column = std::clamp(column, 0, kColumns - 1);
    row = std::clamp(row, 0, kRows - 1);
    // Each tile starts once the wave from the corner reaches it and takes a quarter of the time to turn.
    const float span = static_cast<float>(kColumns + kRows - 2);
    const float start = (static_cast<float>(column + row) / span) * 0.75f;
    return std::clamp((t_ - start) / 0.25f, 0.f, 1.f);
}

}  // namespace eng
