#pragma once

#include "engine/Geometry.h"
#include "engine/TransitionRoot.h"

namespace eng {

// Fades to a colour over the first half, then from it to the incoming scene over the second half.
class FadeTransition : public TransitionRoot {
public:
    static FadeTransition* create(float seconds, SceneRoot* incoming, const RGB8& color = RGB8(0, 0, 0));
    bool init(float seconds, SceneRoot* incoming, const RGB8& color);

    const RGB8& fadeColor() const { return color_; }
    // Opacity of the colour cover, 0..255.
    uint8_t coverOpacity() const { return cover_; }

protected:
    void onProgress(float t) override;

private:
    RGB8 color_;
    uint8_t cover_ = 0;
};

}  // namespace eng
