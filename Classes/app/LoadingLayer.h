#pragma once

#include <string>

#include "engine/Counted.h"
#include "engine/Plane.h"
#include "engine/Ptr.h"
#include "ui/OverlayLayerTouchListener.h"

namespace eng {
class BarItem;
class FillPlane;
class GraphNode;
class Pointer;
class PointerEvent;
class PointerListener;
class SceneRoot;
class TextNode;
}  // namespace eng

// The app-wide modal loading indicator: a dimmed screen with a falling umbrella, a message and an
// optional cancel button. At most one is shown; it swallows every touch while it is up.
//
// The instance pointer is cleared as soon as the layer leaves the scene graph or is destroyed, and the
// screen that asked for it dismisses it when that screen leaves, so a parent or screen that goes away
// never leaves a dangling indicator or one that blocks touches for ever.
class LoadingLayer : public eng::Plane, public OverlayLayerTouchListener {
public:
    static constexpr int kZOrder = 2147483647;
    static constexpr float kAnimationSeconds = 0.4f;

    static void show(eng::GraphNode* parent, bool animated, const std::string& message);
    // On the overlay node, above every scene.
    static void show(bool animated, const std::string& message);
    // `target` is kept alive until the indicator is dismissed or cancelled.
    static void showCancelable(eng::GraphNode* parent, bool animated, eng::Counted* target,
                               eng::Handler selector, const std::string& message);
    static void setLoadingMessage(const std::string& text);
    static void dismiss(bool animated);
    // Dismisses the indicator (not animated) when it was shown while `screen`'s scene was running.
    static void dismissForScreen(const eng::GraphNode* screen);
    // The indicator on screen, or none.
    static LoadingLayer* current();

    LoadingLayer();
    ~LoadingLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // On the overlay the overlay's listener offers touches here first; elsewhere the layer's own
    // listener does the same.
    bool overlayTouchBegan(eng::Pointer* touch, eng::PointerEvent* event) override;
    void overlayTouchMoved(eng::Pointer* touch, eng::PointerEvent* event) override;
    void overlayTouchEnded(eng::Pointer* touch, eng::PointerEvent* event) override;
    void overlayTouchCancelled(eng::Pointer* touch, eng::PointerEvent* event) override;
    int overlayTouchOrder() override { return 2147483647; }

    eng::TextNode* label() const { return _label; }
    eng::BarItem* cancelButton() const { return _cancelButton; }
    eng::GraphNode* umbrella() const { return _umbrella.get(); }
    eng::FillPlane* dimmer() const { return _dimmer; }
    bool isDismissing() const { return _dismissing; }

private:
    void setMessage(const std::string& text);
    void playEnterAnimation();
    void playExitAnimation();
    void fall(float fromY);
    float randomX() const;
    bool touchBegan(eng::Pointer* touch, eng::PointerEvent* event);
    void touchMoved(eng::Pointer* touch, eng::PointerEvent* event);
    void touchEnded(eng::Pointer* touch, eng::PointerEvent* event);
    bool onCancelButton(eng::Pointer* touch) const;
    void forgetCancelTarget();

    eng::FillPlane* _dimmer = nullptr;
    eng::TextNode* _label = nullptr;
    eng::Ptr<eng::GraphNode> _umbrella;
    eng::BarItem* _cancelButton = nullptr;
    eng::Ptr<eng::Counted> _cancelTarget;
    eng::Handler _cancelSelector = nullptr;
    eng::Ptr<eng::PointerListener> _touchListener;
    const void* _screen = nullptr;
    bool _dismissing = false;
};
