#pragma once

#include <memory>

#include "engine/Plane.h"
#include "engine/Ptr.h"

namespace eng {
class FillPlane;
class PointerListener;
}  // namespace eng
namespace old {
class CustomLHLoader;
}

// The lantern tool: its button lights the whole screen white (a layer on the running scene); any tap
// turns the light off again.
class LanternLayer : public eng::Plane {
public:
    static constexpr const char* kDocument = "levels/tools_lantern.plhs";
    static constexpr int kLightTag = 200;
    static constexpr int kLightZ = 10;

    static LanternLayer* create();
    LanternLayer();
    ~LanternLayer() override;
    bool init() override;

    void onLanternButton();
    // Whether the running scene shows the light.
    static bool lightOn();
    eng::FillPlane* light() const { return light_.get(); }

private:
    std::unique_ptr<old::CustomLHLoader> loader_;
    eng::Ptr<eng::FillPlane> light_;
    eng::Ptr<eng::PointerListener> touchListener_;
};
