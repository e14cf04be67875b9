/*
 * Turns transition progress into the opacity of a colour cover that rises until halfway and then
 * falls.
 */
#include "engine/FadeTransition.h"

namespace eng {

FadeTransition* FadeTransition::create(float seconds, SceneRoot* incoming, const RGB8& color) {
    return make<FadeTransition>(seconds, incoming, color);
}

bool FadeTransition::init(float seconds, SceneRoot* incoming, const RGB8& color) {
    color_ = color;
    return TransitionRoot::init(seconds, incoming);
}

void FadeTransition::onProgress(float t) {
    float f = t < 0.5f ? t * 2.f : (1.f - t) * 2.f;
    // Adding 0.5 rounds to nearest: t = 0.25 gives 127.5 + 0.5, stored as 128.
    cover_ = static_cast<uint8_t>(f * 255.f + 0.5f);
}

}  // namespace eng
