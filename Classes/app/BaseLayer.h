#pragma once

#include <memory>
#include <vector>

#include "engine/Plane.h"
#include "engine/Ptr.h"
#include "ui/BackKeyListener.h"

namespace eng {
class Pointer;
class PointerEvent;
class PointerListener;
class SceneRoot;
}  // namespace eng
namespace httphelper {
class AbstractRequest;
}
class FutureAction;

// Base of every full-screen layer: owns the screen's running requests (cancelled when it leaves), plays
// its entrance animations when it becomes visible, takes the back key while it is shown, and offers one
// swallowing touch listener that subclasses switch on with registerTouchEvents(true).
class BaseLayer : public eng::Plane, public BackKeyListener {
public:
    BaseLayer();
    ~BaseLayer() override;
    bool init() override;

    bool onBackKeyPressed() override;
    // A new BaseScene holding this layer.
    virtual eng::SceneRoot* baseScene();
    // A 0.5 s tiled fade (from the bottom-left corner) to `scene`.
    virtual eng::SceneRoot* transitionScene(eng::SceneRoot* scene);
    // Pops the running scene; true (handled). Subclasses close their own panels first or ask first.
    virtual bool handleBackKeyExit();
    virtual bool onLayerTouchBegan(eng::Pointer* touch, eng::PointerEvent* event);
    virtual void onLayerTouchMoved(eng::Pointer* touch, eng::PointerEvent* event);
    virtual void onLayerTouchEnded(eng::Pointer* touch, eng::PointerEvent* event);
    virtual void onLayerTouchCancelled(eng::Pointer* touch, eng::PointerEvent* event);
    // transitionScene(baseScene()): what feature screens push to open this screen.
    virtual eng::SceneRoot* sceneWithTransition();

    void registerTouchEvents(bool enabled);
    bool touchEventsRegistered() const;

    void addActiveRequest(const std::shared_ptr<httphelper::AbstractRequest>& request);
    void removeActiveRequest(const httphelper::AbstractRequest* request);
    size_t activeRequestsCount() const { return _activeRequests.size(); }

    void prepareEnterAction(eng::GraphNode* node, FutureAction* action);
    void prepareEnterActions();
    void runEnterActions(bool prepareFirst);
    size_t pendingEnterActions() const { return _enterActions.size(); }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

private:
    std::vector<std::shared_ptr<httphelper::AbstractRequest>> _activeRequests;
    std::vector<eng::Ptr<FutureAction>> _enterActions;
    eng::Ptr<eng::PointerListener> _touchListener;
};
