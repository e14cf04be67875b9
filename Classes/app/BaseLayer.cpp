/*
 * Ties a screen's touches, back key, requests and entrance animations to the moments it enters and
 * leaves the stage. onEnter attaches the touch listener and, outside a transition, prepares and
 * runs the queued enter actions. During a transition it only prepares them;
 * onEnterTransitionDidFinish then runs them and takes the back key. onExit gives up the listener
 * and the back key and cancels the requests still listed, so an override of these three has to
 * call the base method.
 */
#include "app/BaseLayer.h"

#include <algorithm>

#include "app/BaseScene.h"
#include "app/FrameServices.h"
#include "app/LoadingLayer.h"
#include "engine/InputRouter.h"
#include "engine/PointerListener.h"
#include "engine/Stage.h"
#include "engine/TileFadeTransition.h"
#include "events/FutureAction.h"
#include "net/AbstractRequest.h"

BaseLayer::BaseLayer() {
    _touchListener = eng::PointerListener::create();
    _touchListener->setSwallow(true);
    _touchListener->setEnabled(false);
    _touchListener->bind(this, &BaseLayer::onLayerTouchBegan, &BaseLayer::onLayerTouchMoved,
                         &BaseLayer::onLayerTouchEnded, &BaseLayer::onLayerTouchCancelled);
}

// The listener and the back-key stack were given this object as a raw pointer, so both are cleared
// here too, for a layer destroyed without a matching onExit.
BaseLayer::~BaseLayer() {
    if (_touchListener && _touchListener->attached()) {
        eng::Stage::instance()->input()->detach(_touchListener.get());
    }
    FrameServices::removeBackKeyListener(this);
}

bool BaseLayer::init() {
    return eng::Plane::init();
}

bool BaseLayer::onBackKeyPressed() {
    return handleBackKeyExit();
}

eng::SceneRoot* BaseLayer::baseScene() {
    BaseScene* scene = BaseScene::create();
    if (scene) {
        scene->addChild(this);
    }
    return scene;
}

eng::SceneRoot* BaseLayer::transitionScene(eng::SceneRoot* scene) {
    return eng::TileFadeTransition::create(0.5f, scene);
}

bool BaseLayer::handleBackKeyExit() {
    eng::Stage::instance()->pop();
    return true;
}

bool BaseLayer::onLayerTouchBegan(eng::Pointer*, eng::PointerEvent*) {
    return false;
}

void BaseLayer::onLayerTouchMoved(eng::Pointer*, eng::PointerEvent*) {}

void BaseLayer::onLayerTouchEnded(eng::Pointer*, eng::PointerEvent*) {}

void BaseLayer::onLayerTouchCancelled(eng::Pointer*, eng::PointerEvent*) {}

// Both halves are virtual, so a subclass can change the scene or the transition alone.
eng::SceneRoot* BaseLayer::sceneWithTransition() {
    return transitionScene(baseScene());
}

void BaseLayer::registerTouchEvents(bool enabled) {
    _touchListener->setEnabled(enabled);
}

bool BaseLayer::touchEventsRegistered() const {
    return _touchListener->enabled();
}

void BaseLayer::addActiveRequest(const std::shared_ptr<httphelper::AbstractRequest>& request) {
    if (!request) {
        return;
    }
    // Duplicates are skipped so that a single removeActiveRequest() forgets the request.
    if (std::find(_activeRequests.begin(), _activeRequests.end(), request) == _activeRequests.end()) {
        _activeRequests.push_back(request);
    }
}

void BaseLayer::removeActiveRequest(const httphelper::AbstractRequest* request) {
    if (!request) {
        return;
    }
    auto it = std::find_if(_activeRequests.begin(), _activeRequests.end(),
                           [request](const auto& r) { return r.get() == request; });
    // Erasing drops this screen's shared_ptr, possibly the last one, so `request` may dangle
    // afterwards.
    if (it != _activeRequests.end()) {
        _activeRequests.erase(it);
    }
}

void BaseLayer::prepareEnterAction(eng::GraphNode* node, FutureAction* action) {
    if (!action) {
        return;
    }
    action->setNode(node);
    // On a running layer the action starts at once; earlier, as from init(), it waits in the list
    // for onEnter.
    if (running()) {
        action->prepareForAction();
        action->runAction();
        return;
    }
    _enterActions.emplace_back(action);
}

// Leaves the actions in the list: runEnterActions(false) starts them when the transition has
// finished.
void BaseLayer::prepareEnterActions() {
    for (auto& action : _enterActions) {
        action->prepareForAction();
    }
}

void BaseLayer::runEnterActions(bool prepareFirst) {
    // The list is taken first: an action may add further enter actions while it starts.
    std::vector<eng::Ptr<FutureAction>> actions;
    actions.swap(_enterActions);
    for (auto& action : actions) {
        if (prepareFirst) {
            action->prepareForAction();
        }
        action->runAction();
    }
}

void BaseLayer::onEnter() {
    eng::Plane::onEnter();
    if (!_touchListener->attached()) {
        eng::Stage::instance()->input()->attach(_touchListener.get(), this);
    }
    if (eng::Stage::instance()->runningIsTransition()) {
        prepareEnterActions();
    } else {
        runEnterActions(true);
    }
}

void BaseLayer::onEnterTransitionDidFinish() {
    eng::Plane::onEnterTransitionDidFinish();
    if (eng::Stage::instance()->runningIsTransition()) {
        runEnterActions(false);
    }
    FrameServices::pushBackKeyListener(this);
}

void BaseLayer::onExit() {
    std::vector<std::shared_ptr<httphelper::AbstractRequest>> requests;
    // The list is emptied before cancelling, so a cancel that leads to removeActiveRequest()
    // cannot upset this loop, and the local copies keep each request alive through its cancel.
    requests.swap(_activeRequests);
    for (auto& request : requests) {
        request->cancel(true);
    }
    FrameServices::removeBackKeyListener(this);
    // A loading indicator this screen asked for must not outlive it and block every touch.
    LoadingLayer::dismissForScreen(this);
    if (_touchListener->attached()) {
        eng::Stage::instance()->input()->detach(_touchListener.get());
    }
    eng::Plane::onExit();
}
