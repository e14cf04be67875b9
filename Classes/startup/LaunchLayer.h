#pragma once

#include "app/BaseLayer.h"

namespace eng {
class ImageNode;
}

// The launch image, covering the whole screen for one second before the splash.
class LaunchLayer : public BaseLayer {
public:
    static constexpr float kSeconds = 1.f;
    static constexpr const char* kImage = "android/launch_android.png";
    static constexpr const char* kGoToSplashKey = "LaunchLayer::goToSplash";

    static LaunchLayer* create();
    static eng::SceneRoot* scene();
    bool init() override;
    void onEnter() override;

    eng::ImageNode* image() const { return _image; }

private:
    void goToSplash();

    eng::ImageNode* _image = nullptr;
};
