#pragma once

#include <memory>

#include "engine/Plane.h"
#include "engine/Ptr.h"
#include "tools/CompassReaderDelegate.h"

namespace old {
class CustomLHLoader;
class LHSprite;
}  // namespace old
class CompassReader;

// The compass tool: the arrow turns to each heading the host reports, as it arrives. The host compass
// runs only while the layer is in the tree.
class CompassLayer : public eng::Plane, public CompassReaderDelegate {
public:
    static constexpr const char* kDocument = "levels/tools_compass.plhs";

    static CompassLayer* create();
    CompassLayer();
    ~CompassLayer() override;
    bool init() override;

    void onEnter() override;
    void onExit() override;
    void onCompassUpdate(float headingDegrees) override;

    old::LHSprite* arrow() const { return arrow_.get(); }

private:
    std::unique_ptr<old::CustomLHLoader> loader_;
    eng::Ptr<old::LHSprite> arrow_;
    std::unique_ptr<CompassReader> reader_;
};
