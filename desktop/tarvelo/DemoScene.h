#pragma once

#include "engine/SceneRoot.h"

#include <map>

namespace eng {
class FillPlane;
class GraphNode;
class TextNode;
}  // namespace eng

// A small scene that exercises the engine while the app does not exist: a gradient, a turning emblem that
// two fingers pinch and rotate, a title, and a marker that jumps to every tap with a tap counter.
class DemoScene : public eng::SceneRoot {
public:
    static DemoScene* create();
    bool init() override;

    int taps() const { return taps_; }

    // Names of the nodes a scenario or a test can find in a dump.
    static constexpr const char* kMarkerName = "demo.marker";
    static constexpr const char* kCounterName = "demo.counter";
    static constexpr const char* kEmblemName = "demo.emblem";

private:
    void onTap(const eng::P2& world);

    eng::GraphNode* emblem_ = nullptr;
    eng::FillPlane* marker_ = nullptr;
    eng::TextNode* counter_ = nullptr;
    struct Finger {
        eng::P2 start;
        eng::P2 now;
    };
    std::map<int, Finger> fingers_;
    int taps_ = 0;
    float pinchStartDistance_ = 0.f;
    float pinchStartAngle_ = 0.f;
    float emblemStartScale_ = 1.f;
    float emblemStartRotation_ = 0.f;
};
