#pragma once

#include "engine/Counted.h"
#include "engine/Geometry.h"
#include "engine/Ptr.h"

namespace eng {
class GraphNode;
class PointerListener;
}  // namespace eng

namespace comicscreatorv2 {

class DialogAsset;

// Brings a bubble under editing to the upper middle of the screen over a dimming layer that swallows
// every touch, keeps it the same height on screen while its text grows, and takes it back to where
// it was.
class DialogPresenter : public eng::Counted {
public:
    static constexpr float kDuration = 0.3f;
    static constexpr const char* kAdjustSizeKey = "DialogPresenter::adjustSize";

    static DialogPresenter* create(DialogAsset* bubble);
    bool init(DialogAsset* bubble);
    ~DialogPresenter() override;

    void present();
    // Animated, or at once (the page is about to be stored and must hold the bubble where it was).
    void restore(bool animated = true);
    void updateSize(float dt);

private:
    float targetScale() const;

    // The bubble owns its presenter.
    DialogAsset* bubble_ = nullptr;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    eng::P2 position_;
    float rotation_ = 0.f;
    eng::Ptr<eng::GraphNode> parent_;
    eng::Ptr<eng::GraphNode> dim_;
    bool presented_ = false;
};

}  // namespace comicscreatorv2
