#pragma once

#include <vector>

#include "engine/Plane.h"
#include "engine/Ptr.h"

namespace old {
class DocParallax;
class LHSprite;
}  // namespace old

// The clouds behind the home world: a band of low clouds and a row of high ones that drift left on their
// own and follow the world's movement slowly, each recycled to the other end when it leaves the window.
class CloudsLayer : public eng::Plane {
public:
    static constexpr const char* kSpriteDocument = "clouds.pshs";
    static constexpr const char* kSheet = "clouds";
    static constexpr float kMinGap = 150.f;
    static constexpr float kMaxGap = 250.f;
    static constexpr float kTopSpeed = 50.f;
    static constexpr float kBottomSpeed = 30.f;

    static CloudsLayer* create(old::DocParallax* parallax);
    bool init(old::DocParallax* parallax);
    using eng::Plane::init;

    void onEnter() override;
    void onExit() override;
    void tick(float dt) override;

    // Moves the clouds of `list` left by speed x dt and recycles at most one of them to the other end,
    // `minGap` to `maxGap` apart from its new neighbour.
    static void cloudsUpdate(std::vector<eng::Ptr<old::LHSprite>>& list, float speed, float minGap,
                             float maxGap, float dt);

    std::vector<eng::Ptr<old::LHSprite>>& getTopClouds() { return _top; }
    std::vector<eng::Ptr<old::LHSprite>>& getBottomClouds() { return _bottom; }

private:
    std::vector<eng::Ptr<old::LHSprite>> _top;
    std::vector<eng::Ptr<old::LHSprite>> _bottom;
    old::DocParallax* _parallax = nullptr;
};
