/*
 * Runs the loading indicator from static calls that share one instance pointer. show() removes the
 * current indicator, builds a new one, notes which scene was running and adds it to the parent;
 * dismiss() clears the pointer first, then removes the layer at once or after a fade. Touches
 * arrive through the overlay or, on another parent, through the layer's own listener, and both
 * routes end in the same handlers. A press on the cancel button takes the indicator down before it
 * calls the target.
 */
#include "app/LoadingLayer.h"

#include <algorithm>
#include <climits>

#include "app/FrameServices.h"
#include "engine/BasicMotions.h"
#include "engine/CompositeMotions.h"
#include "engine/InputRouter.h"
#include "engine/InstantMotions.h"
#include "engine/PointerListener.h"
#include "engine/Rand.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"
#include "engine/TransitionRoot.h"
#include "engine/controls/BarItem.h"
#include "engine/render/FillPlane.h"
#include "engine/render/TextNode.h"
#include "i18n/Localization.h"
#include "scenekit/LHSprite.h"
#include "ui/OverlayLayer.h"
#include "ui/UIUtils.h"

namespace {

// Not owning: the parent node keeps the layer alive. It is null while a dismissed layer fades out,
// although that layer is still on screen.
LoadingLayer* g_instance = nullptr;

// Climbs to the topmost ancestor. The result is a bare address to compare, never to dereference,
// so it may outlive the scene.
const void* sceneIdentity(const eng::GraphNode* node) {
    const eng::GraphNode* root = node;
    while (root && root->parent()) {
        root = root->parent();
    }
    return root;
}

// During a transition the incoming scene is the one that stays, so it counts as the asker; the
// leaving screen's onExit then does not dismiss an indicator shown for the new one.
const void* askingScreen() {
    eng::SceneRoot* running = eng::Stage::instance()->running();
    if (auto* transition = dynamic_cast<eng::TransitionRoot*>(running)) {
        return transition->incoming();
    }
    return running;
}

}  // namespace

LoadingLayer::LoadingLayer() = default;

LoadingLayer::~LoadingLayer() {
    if (_touchListener && _touchListener->attached()) {
        eng::Stage::instance()->input()->detach(_touchListener.get());
    }
    // A newer indicator may hold the pointer while this one fades, so only its own entry is
    // cleared.
    if (g_instance == this) {
        g_instance = nullptr;
    }
}

bool LoadingLayer::init() {
    if (!eng::Plane::init()) {
        return false;
    }
    const eng::Sz size = eng::Stage::instance()->windowSize();
    setContentSize(size);

    _dimmer = eng::FillPlane::create(eng::RGBA8(0, 0, 0, 127), size);
    addChild(_dimmer);

    eng::GraphNode* umbrella = old::LHSprite::spriteWithName("loading_1", "objects", "anim_umbrella.pshs");
    if (auto* sprite = dynamic_cast<old::LHSprite*>(umbrella)) {
        if (sprite->prepareAnimationNamed("anim_umbrella", "anim_umbrella.pshs")) {
            sprite->playAnimation();
        }
    } else {
        // Without its picture the umbrella still falls, so the layout stays the same.
        umbrella = old::LHSprite::create();
        umbrella->setContentSize(eng::Sz(150.f, 150.f));
    }
    _umbrella = umbrella;
    addChild(umbrella);

    _label = UIUtils::labelTTF2(Localization::getInstance()->getLocalizedText("Cargando") + "...", 0, 110.f,
                                5, 2.f);
    if (_label) {
        _label->setAnchor(eng::P2(0.5f, 0.5f));
        _label->setPosition(size.w * 0.5f, size.h * 0.25f);
        addChild(_label);
    }

    // The button sits directly on the layer, not in a ButtonBar: the touch handlers below hit-test
    // and press it by hand. It stays hidden until showCancelable() has a target for it.
    _cancelButton = UIUtils::closeButtonItem(UIUtils::kCloseButtonStyleDefault);
    if (_cancelButton) {
        _cancelButton->setAnchor(eng::P2(1.f, 1.f));
        _cancelButton->setPosition(size.w - 10.f, size.h - 10.f);
        _cancelButton->setVisible(false);
        addChild(_cancelButton);
    }

    _touchListener = eng::PointerListener::create();
    _touchListener->setSwallow(true);
    _touchListener->bind(this, &LoadingLayer::touchBegan, &LoadingLayer::touchMoved,
                         &LoadingLayer::touchEnded, &LoadingLayer::overlayTouchCancelled);

    // The first fall starts at half height so that the umbrella is in view at once; later ones
    // start above the top edge.
    fall(size.h * 0.5f);
    return true;
}

void LoadingLayer::onEnter() {
    eng::Plane::onEnter();
    // On any other parent a fixed priority puts the indicator before every screen's listeners.
    if (!dynamic_cast<OverlayLayer*>(parent()) && !_touchListener->attached() && !_dismissing) {
        eng::Stage::instance()->input()->attachFixed(_touchListener.get(), INT_MIN + 1);
    }
}

void LoadingLayer::onExit() {
    if (_touchListener->attached()) {
        eng::Stage::instance()->input()->detach(_touchListener.get());
    }
    if (g_instance == this) {
        g_instance = nullptr;
    }
    forgetCancelTarget();
    eng::Plane::onExit();
}

LoadingLayer* LoadingLayer::current() {
    return g_instance;
}

void LoadingLayer::show(eng::GraphNode* parent, bool animated, const std::string& message) {
    if (!parent) {
        return;
    }
    if (g_instance) {
        dismiss(false);
    }
    LoadingLayer* layer = eng::make<LoadingLayer>();
    if (!layer) {
        return;
    }
    // The running scene is noted rather than `parent`, which may be the overlay above all scenes
    // and would match no screen in dismissForScreen().
    layer->_screen = askingScreen();
    parent->addChild(layer, kZOrder);
    g_instance = layer;
    // An empty message keeps the localized default text from init().
    if (!message.empty()) {
        layer->setMessage(message);
    }
    // Comes after setMessage(), because the animation reads the label's fitted scale as its end
    // value.
    if (animated) {
        layer->playEnterAnimation();
    }
}

void LoadingLayer::show(bool animated, const std::string& message) {
    show(FrameServices::overlayNode(), animated, message);
}

void LoadingLayer::showCancelable(eng::GraphNode* parent, bool animated, eng::Counted* target,
                                  eng::Handler selector, const std::string& message) {
    show(parent, animated, message);
    LoadingLayer* layer = g_instance;
    // Without both a target and a selector the indicator stays up as a plain one, with no cancel
    // button.
    if (!layer || !target || !selector || !layer->_cancelButton) {
        return;
    }
    layer->_cancelButton->setVisible(true);
    layer->_cancelTarget = target;
    layer->_cancelSelector = selector;
}

void LoadingLayer::setLoadingMessage(const std::string& text) {
    if (g_instance) {
        g_instance->setMessage(text);
    }
}

void LoadingLayer::setMessage(const std::string& text) {
    if (!_label) {
        return;
    }
    _label->setText(text);
    // Long text is shrunk to leave 200 units free, short text is not enlarged: on a 1024-wide
    // layer a 1648-wide label gets 824 / 1648 = 0.5, a 400-wide one stays at 1. A layer narrower
    // than 200 would give a negative scale, hence the floor of 0.
    const float width = _label->contentSize().w;
    float scale = 1.f;
    if (width > 0.f) {
        scale = std::min(1.f, (contentSize().w - 200.f) / width);
    }
    _label->setScale(std::max(scale, 0.f));
}

void LoadingLayer::dismiss(bool animated) {
    LoadingLayer* layer = g_instance;
    if (!layer) {
        return;
    }
    // Cleared before anything else, so current() is null at once and a new show() can start while
    // this layer still fades.
    g_instance = nullptr;
    if (layer->_cancelButton) {
        layer->_cancelButton->setVisible(false);
    }
    layer->forgetCancelTarget();
    if (animated && layer->running()) {
        layer->playExitAnimation();
    } else {
        layer->removeFromParent(true);
    }
}

void LoadingLayer::dismissForScreen(const eng::GraphNode* screen) {
    // BaseLayer::onExit calls this for each leaving screen; comparing scene roots keeps an
    // indicator that was shown for another scene.
    if (g_instance && screen && g_instance->_screen == sceneIdentity(screen)) {
        dismiss(false);
    }
}

void LoadingLayer::forgetCancelTarget() {
    _cancelTarget.reset();
    _cancelSelector = nullptr;
}

void LoadingLayer::playEnterAnimation() {
    _dimmer->setOpacity(0);
    // 127 is the dimmer's alpha from init(), so the fade ends at the look of an unanimated show().
    _dimmer->run(eng::make<eng::FadeTo>(kAnimationSeconds, uint8_t(127)));
    if (_label) {
        const float sx = _label->scaleX();
        const float sy = _label->scaleY();
        _label->setScale(0.f);
        _label->run(eng::make<eng::ScaleTo>(kAnimationSeconds, sx, sy));
    }
    // Scaling runs alongside the swing and drop from fall(). The stopAll() in the next fall()
    // comes only after the 10 s drop, long after these 0.4 s.
    _umbrella->setScale(0.f);
    _umbrella->run(eng::make<eng::ScaleTo>(kAnimationSeconds, 1.f, 1.f));
}

void LoadingLayer::playExitAnimation() {
    // Makes overlayTouchBegan() refuse touches and keeps onEnter() from attaching the listener
    // again.
    _dismissing = true;
    // Touches pass again at once: the fading layer is on its way out.
    if (_touchListener->attached()) {
        eng::Stage::instance()->input()->detach(_touchListener.get());
    }
    _dimmer->stopAll();
    _dimmer->run(eng::make<eng::FadeTo>(kAnimationSeconds, uint8_t(0)));
    if (_label) {
        _label->stopAll();
        _label->run(eng::make<eng::ScaleTo>(kAnimationSeconds, 0.f, 0.f));
    }
    // Also ends the drop and its callback, so the umbrella shrinks where it is and no new fall
    // begins.
    _umbrella->stopAll();
    _umbrella->run(eng::make<eng::ScaleTo>(kAnimationSeconds, 0.f, 0.f));
    // Keyed on the layer itself: the removal can be scheduled and can run only once.
    once([this](float) { removeFromParent(true); }, "LoadingLayer::remove", kAnimationSeconds);
}

float LoadingLayer::randomX() const {
    const float w = contentSize().w;
    // Keeps x within the middle 80 % of the width: for 1000 the draw is 0 to 799 plus 100, so 100
    // to 899. The minimum of 1 avoids a modulo by zero on a layer without width.
    const int span = std::max(1, static_cast<int>(w * 0.8f));
    return static_cast<float>(static_cast<int>((eng::Rand::next() % span) + w * 0.1f));
}

void LoadingLayer::fall(float fromY) {
    eng::GraphNode* umbrella = _umbrella.get();
    // Each round starts a new endless swing, so the one from the round before has to be stopped or
    // they would pile up.
    umbrella->stopAll();
    const float h = umbrella->contentSize().h;
    const float startX = randomX();
    const float endX = randomX();
    umbrella->setPosition(startX, fromY);

    auto* left = eng::make<eng::EasedMotion>(eng::make<eng::TurnTo>(1.2f, -10.f), eng::Curve::InOutPow, 2.f);
    auto* right = eng::make<eng::EasedMotion>(eng::make<eng::TurnTo>(1.2f, 10.f), eng::Curve::InOutPow, 2.f);
    umbrella->run(eng::make<eng::Forever>(eng::make<eng::Chain>(std::vector<eng::Motion*>{left, right})));

    // Ends half the umbrella's height below the bottom edge, then calls fall() again from the same
    // distance above the top: with height 768 and an umbrella of 150, from 843 down to -75.
    auto* drop = eng::make<eng::MoveTo>(10.f, eng::P2(endX, -h * 0.5f));
    auto* again = eng::make<eng::CallMotion>(
        std::function<void()>([this]() { fall(contentSize().h + _umbrella->contentSize().h * 0.5f); }));
    umbrella->run(eng::make<eng::Chain>(std::vector<eng::Motion*>{drop, again}));
}

bool LoadingLayer::onCancelButton(eng::Pointer* touch) const {
    if (!_cancelButton || !_cancelButton->visible()) {
        return false;
    }
    // The touch is converted to this layer's coordinates, which fit the hit rectangle because the
    // button is a direct child.
    return _cancelButton->hitRect().contains(pointerInNode(touch));
}

bool LoadingLayer::touchBegan(eng::Pointer* touch, eng::PointerEvent*) {
    if (onCancelButton(touch)) {
        _cancelButton->select();
    }
    // Claimed even away from the button, which is what makes the indicator modal.
    return true;
}

void LoadingLayer::touchMoved(eng::Pointer* touch, eng::PointerEvent*) {
    // Sliding off drops the press for good: sliding back does not select the button again, so that
    // release cancels nothing.
    if (_cancelButton && _cancelButton->selected() && !onCancelButton(touch)) {
        _cancelButton->unselect();
    }
}

void LoadingLayer::touchEnded(eng::Pointer* touch, eng::PointerEvent*) {
    if (!_cancelButton || !_cancelButton->selected()) {
        return;
    }
    _cancelButton->unselect();
    // Tested again because the finger may lift outside the button without a move reported before.
    if (!onCancelButton(touch)) {
        return;
    }
    // Held here: dismissing forgets the target and may free this layer.
    eng::Ptr<eng::Counted> target = _cancelTarget;
    eng::Handler selector = _cancelSelector;
    eng::Ptr<eng::BarItem> sender = _cancelButton;
    if (g_instance == this) {
        dismiss(false);
    } else {
        removeFromParent(true);
    }
    // Called last, from the local copies only, since the layer may be gone. With the old indicator
    // already down, the handler can show a new one without it being dismissed here.
    if (target && selector) {
        (target.get()->*selector)(sender.get());
    }
}

bool LoadingLayer::overlayTouchBegan(eng::Pointer* touch, eng::PointerEvent* event) {
    // Refused while fading, so the touch can go on to what lies below.
    if (_dismissing) {
        return false;
    }
    return touchBegan(touch, event);
}

void LoadingLayer::overlayTouchMoved(eng::Pointer* touch, eng::PointerEvent* event) {
    touchMoved(touch, event);
}

void LoadingLayer::overlayTouchEnded(eng::Pointer* touch, eng::PointerEvent* event) {
    touchEnded(touch, event);
}

// Also serves as the cancel handler of the layer's own listener, bound in init(). An interrupted
// touch only releases the button and never calls the target.
void LoadingLayer::overlayTouchCancelled(eng::Pointer*, eng::PointerEvent*) {
    if (_cancelButton) {
        _cancelButton->unselect();
    }
}
