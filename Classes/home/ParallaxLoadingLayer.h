#pragma once

#include <memory>

#include "engine/Plane.h"

namespace eng {
class FillBarNode;
}
namespace old {
class CustomLHLoader;
class DocParallax;
}  // namespace old

// The screen that covers the home world while its sheets load: sky, the loading scenery and a progress
// bar under the balloon. It rises away with the world when the load is done.
class ParallaxLoadingLayer : public eng::Plane {
public:
    static constexpr const char* kDocumentPath = "levels/loading_screen.plhs";
    static constexpr const char* kSpriteDocument = "loading.pshs";
    static constexpr const char* kSheet = "objects";

    static ParallaxLoadingLayer* create();
    static ParallaxLoadingLayer* create(const std::string& documentPath);
    ParallaxLoadingLayer();
    ~ParallaxLoadingLayer() override;
    bool init() override;
    bool init(const std::string& documentPath);

    // 0 to 1.
    void setProgress(float progress);
    float getProgress() const;
    // Moves the layer and the document's scenery with it.
    void setPosition(const eng::P2& point) override;
    using eng::Plane::setPosition;

    eng::FillBarNode* getProgressBar() const { return _bar; }
    old::DocParallax* getParallaxNode() const { return _parallax; }

private:
    std::unique_ptr<old::CustomLHLoader> _loader;
    old::DocParallax* _parallax = nullptr;
    eng::FillBarNode* _bar = nullptr;
};
