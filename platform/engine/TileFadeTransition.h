#pragma once

#include "engine/TransitionRoot.h"

namespace eng {

// Covers the outgoing scene tile by tile, starting at the bottom-left corner, then shows the incoming one.
class TileFadeTransition : public TransitionRoot {
public:
    static constexpr int kColumns = 16;
    static constexpr int kRows = 12;

    static TileFadeTransition* create(float seconds, SceneRoot* incoming);
    bool init(float seconds, SceneRoot* incoming) { return TransitionRoot::init(seconds, incoming); }

    // How far tile (column, row) has turned, 0..1; column 0 / row 0 is the bottom-left tile.
    float tileCoverage(int column, int row) const;

protected:
    void onProgress(float t) override { t_ = t; }

private:
    float t_ = 0.f;
};

}  // namespace eng
