#pragma once

#include <functional>

#include "app/BaseLayer.h"
#include "engine/Ptr.h"

class SplashLogoContainer;

// The splash: two logos fade in over 2 s on white and stay 2 s, while the home scene is built in
// advance; then (or at the first tap) the home scene replaces it, exactly once.
class SplashLayer : public BaseLayer {
public:
    static constexpr float kFadeSeconds = 2.f;
    static constexpr float kHoldSeconds = 2.f;
    static constexpr float kLogoGap = 20.f;
    static constexpr const char* kDismissKey = "SplashLayer_dismiss";

    // Makes the scene the splash hands over to: the home hub unless replaced (tests).
    using HomeFactory = std::function<eng::SceneRoot*()>;
    static void setHomeFactory(HomeFactory factory);

    SplashLayer();
    ~SplashLayer() override;
    static SplashLayer* create();
    static eng::SceneRoot* scene();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    bool onLayerTouchBegan(eng::Pointer* touch, eng::PointerEvent* event) override;
    void onLayerTouchEnded(eng::Pointer* touch, eng::PointerEvent* event) override;

    SplashLogoContainer* logos() const { return _logos; }
    eng::SceneRoot* homeScene() const { return _home.get(); }
    bool dismissed() const { return _dismissed; }

private:
    void scheduleDismiss();

    SplashLogoContainer* _logos = nullptr;
    eng::Ptr<eng::SceneRoot> _home;
    std::function<void()> _dismiss;
    bool _dismissed = false;
};
