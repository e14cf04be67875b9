/*
 * Loads a wide document world in the background and scrolls it by drag, glide or travel to a zone.
 * init sets up the backdrop, clouds, world layer and loader; the first onEnter schedules the
 * texture load, whose end adds the sprites, registers them with _parallax by depth ratio and lets
 * the delegate supply triggers and nodes. The x of _parallax is the scroll position: touches feed
 * _velocity, tick turns that into x, and travelToZone sets or animates x directly. _pressed holds
 * the touched trigger until it is fired or cancelled.
 */
#include "home/HomeParallax.h"

#include <algorithm>
#include <cmath>

#include "app/Utils.h"
#include "engine/InputRouter.h"
#include "engine/Pointer.h"
#include "engine/PointerListener.h"
#include "engine/Stage.h"
#include "engine/Tween.h"
#include "engine/render/FillPlane.h"
#include "engine/render/GradientPlane.h"
#include "engine/render/ImageRegion.h"
#include "engine/render/SurfaceCache.h"
#include "events/TextureAsyncLoader.h"
#include "home/CloudsLayer.h"
#include "home/HomeParallaxDelegate.h"
#include "home/ParallaxButtonTrigger.h"
#include "home/ParallaxTouchableTrigger.h"
#include "scenedoc/CustomLHLoader.h"
#include "scenekit/DocParallax.h"
#include "scenekit/LHBatch.h"
#include "scenekit/LHLayer.h"
#include "scenekit/LHSprite.h"
#include "ui/UIUtils.h"

namespace {

// The index is the zone number that keys _zoneOffsets, so reordering the names changes what
// travelToZone reaches.
const char* const kZoneSprites[] = {"mg1_4", "wallpapers", "fg4_2", "anim_tarvicine", "radio"};
const int kDepthTags[] = {1, 2, 3};

int zoneForSprite(const std::string& name) {
    for (int zone = 0; zone < 5; ++zone) {
        if (name == kZoneSprites[zone]) {
            return zone;
        }
    }
    return -1;
}

// Rotate to -degrees then to +degrees, forever.
eng::Motion* swing(float degrees, float seconds, bool eased) {
    using namespace eng::tween;
    // Both turns go to absolute angles, so after the first leg each one covers twice the angle: 5
    // degrees gives an arc of 10.
    eng::TimedMotion* left = turn(seconds, -degrees);
    eng::TimedMotion* right = turn(seconds, degrees);
    if (eased) {
        // Qualified, because the bool parameter hides the function of the same name.
        return forever(chain({eng::tween::eased(left, eng::Curve::InOutPow, 2.f),
                              eng::tween::eased(right, eng::Curve::InOutPow, 2.f)}));
    }
    return forever(chain({left, right}));
}

}  // namespace

HomeParallax* HomeParallax::create(HomeParallaxDelegate* delegate) {
    return create(delegate, kDocumentPath);
}

HomeParallax* HomeParallax::create(HomeParallaxDelegate* delegate, const std::string& documentPath) {
    return eng::make<HomeParallax>(delegate, documentPath);
}

HomeParallax::HomeParallax() {
    _listener = eng::PointerListener::create();
    _listener->setSwallow(true);
    _listener->bind(this, &HomeParallax::onTouchBegan, &HomeParallax::onTouchMoved,
                    &HomeParallax::onTouchEnded, &HomeParallax::onTouchCancelled);
}

HomeParallax::~HomeParallax() {
    // A load still running must not call back into a node that is gone.
    if (_textureLoader) {
        _textureLoader->setDelegate(nullptr);
    }
    eng::Stage::instance()->input()->detach(_listener.get());
    _touchables.clear();
    // The loader takes the document's nodes out of the scene graph with it.
    _loader.reset();
}

bool HomeParallax::init(HomeParallaxDelegate* delegate) {
    return init(delegate, kDocumentPath);
}

bool HomeParallax::init(HomeParallaxDelegate* delegate, const std::string& documentPath) {
    if (!eng::GraphNode::init()) {
        return false;
    }
    _delegate = delegate;
    const eng::Sz win = eng::Stage::instance()->windowSize();

    kit::PValue info = kit::PValue::dict();
    info.set("ContinuousScrolling", kit::PValue::string("false"));
    info.set("Direction", kit::PValue::string("0"));
    info.set("Speed", kit::PValue::string("0"));
    info.set("UniqueName", kit::PValue::string(""));
    _parallax = old::DocParallax::create(info);
    if (!_parallax) {
        return false;
    }
    addChild(_parallax.get());
    setContentSize(win);

    eng::GraphNode* background = eng::GraphNode::create();
    background->setContentSize(win);
    const eng::RGBA8 ground(236, 236, 206, 255);
    background->addChild(eng::FillPlane::create(ground, win));
    const float skyHeight = win.h * 0.4f;
    // One end of the gradient is the ground colour, so the sky can fade into the fill. A window
    // 320 high gives a sky 128 high from y 192.
    eng::GradientPlane* sky =
        eng::GradientPlane::create(eng::RGBA8(0, 180, 220, 255), ground, eng::Sz(win.w, skyHeight));
    sky->setPosition(0.f, win.h - skyHeight);
    background->addChild(sky);
    addChild(background, -1);

    _clouds = CloudsLayer::create(_parallax.get());
    if (_clouds != nullptr) {
        addChild(_clouds, 0);
    }

    _worldLayer = eng::Plane::create();
    _worldLayer->setAnchor(eng::P2(0.f, 0.f));
    _worldLayer->setAnchorIgnored(false);
    _worldLayer->setPosition(0.f, 0.f);
    addChild(_worldLayer, 0);

    // Its objects join the world only after the textures are loaded, but its world width is needed
    // now for the scroll limit in updateScroll.
    _loader = std::make_unique<old::CustomLHLoader>(documentPath);
    _totalWidth = _loader->gameWorldSize().w;
    return true;
}

// Gives a depth's movement relative to _parallax: when that moves 100, nodes registered for tag 2
// move 130 and those for tag 3 move 180. setZoneOffset divides by the same factor, so both must
// use this method.
float HomeParallax::xMovementRatioForBatchTag(int tag) {
    switch (tag) {
        case 2:
            return 1.3f;
        case 3:
            return 1.8f;
        default:
            return 1.f;
    }
}

void HomeParallax::onEnter() {
    eng::GraphNode::onEnter();
    scheduleTick();
    eng::Stage::instance()->input()->attach(_listener.get(), this);
    // The node may enter the scene again, but the world is loaded just the first time.
    if (!_loadStarted) {
        _loadStarted = true;
        once([this](float dt) { loadParallaxDeferred(dt); }, "HomeParallax::loadParallaxDeferred", 0.f);
    }
}

void HomeParallax::onExit() {
    unscheduleTick();
    eng::Stage::instance()->input()->detach(_listener.get());
    eng::GraphNode::onExit();
}

void HomeParallax::tick(float dt) {
    updateScroll(dt);
}

// --- loading ------------------------------------------------------------------------------------------

void HomeParallax::loadParallaxDeferred(float /*dt*/) {
    loadParallax();
}

void HomeParallax::loadParallax() {
    std::vector<TextureAsyncLoaderItem> items;
    for (const std::string& sheet : _loader->getAllSheets()) {
        // This format takes 16 bits a pixel, half the memory of RGBA8888, at the cost of colour
        // depth.
        items.push_back({sheet, eng::PixelFormat::RGBA4444});
    }
    // Holds this node until _textureLoader is stored, in case a callback from inside
    // startAsyncLoad leads to its release.
    eng::Ptr<HomeParallax> keep(this);
    _textureLoader = TextureAsyncLoader::startAsyncLoad(items, this);
}

void HomeParallax::onTextureAsyncLoaderBegin(TextureAsyncLoader* /*loader*/) {
    if (_delegate != nullptr) {
        _delegate->onParallaxBeginLoad();
    }
}

void HomeParallax::onTextureAsyncLoaderProgress(float fraction, TextureAsyncLoader* /*loader*/) {
    if (_delegate != nullptr) {
        _delegate->onParallaxProgressLoad(fraction);
    }
}

void HomeParallax::onTextureAsyncLoaderFinished(TextureAsyncLoader* loader) {
    // The sprites must be in their batches before registerParallax walks them, and registered
    // before postLevelLoad, where placeNode takes some out of the parallax again.
    _loader->addObjectsToWorld(nullptr, _worldLayer);
    for (int tag : kDepthTags) {
        registerParallax(tag);
    }
    postLevelLoad(_loader.get());
    // The sprites hold their sheets now; the cache must not keep a whole world's sheets alive after it.
    for (eng::Surface* surface : loader->getLoadedTextures()) {
        eng::SurfaceCache::instance()->remove(surface);
    }
    if (_textureLoader.get() == loader) {
        _textureLoader->setDelegate(nullptr);
    }
    // The delegate hears of the end from a scheduled call, not from inside the loader's callback.
    once([this](float dt) { onFinishedLoad(dt); }, "HomeParallax::onFinishedLoad", 0.f);
}

void HomeParallax::registerParallax(int tag) {
    const eng::P2 ratio(xMovementRatioForBatchTag(tag), 1.f);
    for (old::LHBatch* batch : _loader->batchesWithTag(tag)) {
        for (eng::GraphNode* child : batch->children()) {
            _parallax->addNode(child, ratio);
        }
    }
}

void HomeParallax::postLevelLoad(old::CustomLHLoader* loader) {
    onActionsLoad(loader);
    for (int tag : kDepthTags) {
        onSpritesLoad(tag);
    }
}

void HomeParallax::onActionsLoad(old::CustomLHLoader* loader) {
    if (old::LHSprite* boat = loader->spriteWithUniqueName("boat")) {
        boat->run(swing(5.f, 2.f, true));
    }
    for (const char* name : {"bramble", "fg4_2", "wallpapers", "world_access"}) {
        old::LHSprite* sprite = loader->spriteWithUniqueName(name);
        if (sprite == nullptr) {
            continue;
        }
        // The second offset reverses the first, so the sprite drifts around its place. The two
        // motions run side by side, one for each axis.
        eng::Motion* sideways = UIUtils::floatAroundAction(eng::P2(10.f, 0.f), eng::P2(-10.f, 0.f));
        eng::Motion* upDown = UIUtils::floatAroundAction(eng::P2(0.f, 10.f), eng::P2(0.f, -10.f));
        sprite->run(sideways);
        sprite->run(upDown);
        if (std::string(name) == "fg4_2") {
            if (old::LHSprite* b1 = loader->spriteWithUniqueName("b_1")) {
                // b_1 gets copies, not fresh motions, so it shares the offsets and timings of
                // fg4_2.
                b1->run(sideways->clone());
                b1->run(upDown->clone());
            }
        }
    }
    const struct {
        const char* name;
        eng::P2 anchor;
    } hands[] = {
        {"tarvitools_hand", {0.f, 0.f}}, {"games_left_hand", {0.f, 0.f}}, {"games_right_hand", {1.f, 0.f}}};
    for (const auto& hand : hands) {
        if (old::LHSprite* sprite = loader->spriteWithUniqueName(hand.name)) {
            // The anchor is the pivot of the swing, here a lower corner, so it is set before the
            // turning starts.
            UIUtils::moveAnchorPoint(sprite, hand.anchor);
            sprite->run(swing(20.f, 1.f, false));
        }
    }
}

void HomeParallax::onSpritesLoad(int tag) {
    const float ratio = xMovementRatioForBatchTag(tag);
    for (old::LHBatch* batch : _loader->batchesWithTag(tag)) {
        for (eng::GraphNode* child : batch->children()) {
            auto* sprite = dynamic_cast<old::LHSprite*>(child);
            if (sprite == nullptr) {
                continue;
            }
            // placeNode gives the sprite's place away, so this reference keeps it alive until the
            // pass is over.
            eng::Ptr<old::LHSprite> keep(sprite);
            ParallaxTrigger* trigger = nullptr;
            eng::GraphNode* node = nullptr;
            if (_delegate != nullptr) {
                // The delegate may fill in a trigger, a node, both or neither; what stays null is
                // skipped below.
                _delegate->onParallaxSpriteLoaded(sprite, &trigger, &node);
            }
            // The zone is read before the sprite may give its place to a container.
            const int zone = zoneForSprite(sprite->uniqueName());
            if (zone >= 0) {
                setZoneOffset(sprite, zone, tag);
            }
            if (trigger != nullptr) {
                placeTrigger(sprite, trigger, ratio);
            }
            if (node != nullptr) {
                placeNode(sprite, node, ratio, batch->z());
            }
        }
    }
}

void HomeParallax::placeTrigger(old::LHSprite* sprite, ParallaxTrigger* trigger, float ratio) {
    // Takes the sprite's displayed size, not its content size: 100 wide at scale 0.5 gives 50.
    trigger->setContentSize(
        eng::Sz(sprite->contentSize().w * sprite->scaleX(), sprite->contentSize().h * sprite->scaleY()));
    trigger->setPosition(sprite->position());
    trigger->setAnchor(sprite->anchor());
    if (trigger->parent() != nullptr) {
        trigger->removeFromParent(false);
    }
    _worldLayer->addChild(trigger, sprite->z());
    _parallax->addNode(trigger, eng::P2(ratio, 1.f));
    // Only touchable triggers join the hit list; others just move with the world. A button also
    // gets the sprite, whose pixels decide its hits while feedback is enabled.
    if (auto* touchable = dynamic_cast<ParallaxTouchableTrigger*>(trigger)) {
        _touchables.emplace_back(touchable);
        if (auto* button = dynamic_cast<ParallaxButtonTrigger*>(touchable)) {
            button->addFeedbackNode(sprite);
        }
    }
}

void HomeParallax::placeNode(old::LHSprite* sprite, eng::GraphNode* node, float ratio, int batchZ) {
    eng::GraphNode* mainLayer = _loader->layerWithUniqueName(kMainLayerName);
    if (mainLayer == nullptr) {
        mainLayer = _worldLayer;
    }
    old::LHSprite* container = old::LHSprite::create();
    if (node->parent() != nullptr) {
        node->removeFromParent(false);
    }
    container->addChild(node);
    container->setContentSize(
        eng::Sz(sprite->contentSize().w * sprite->scaleX(), sprite->contentSize().h * sprite->scaleY()));
    // registerParallax has already registered the sprite. The container takes over with the same
    // ratio, so the node scrolls at the sprite's depth.
    _parallax->removeChild(sprite, false);
    _parallax->addNode(container, eng::P2(ratio, 1.f));
    UIUtils::replacePlaceholder(sprite, container, mainLayer);
    // Outside the batch the container is sorted by the batch's z, not by the sprite's z inside it.
    mainLayer->reorderChild(container, batchZ);
}

void HomeParallax::setZoneOffset(old::LHSprite* sprite, int zone, int tag) {
    // The first sprite found for a zone sets its offset; later ones change nothing.
    if (_zoneOffsets.count(zone) != 0) {
        return;
    }
    const float x = sprite->positionX();
    const float a = sprite->anchor().x;
    const float w = sprite->contentSize().w;
    // This is the scroll distance that brings the sprite's centre to mid-window. With x 900,
    // anchor 0, width 200, view width 480 and tag 2 it is (900 + 100 - 240) / 1.3, about 584.6.
    // Scrolled that far, tag 2 moves by 760 and the centre goes from 1000 to 240.
    _zoneOffsets[zone] = (x + (0.5f - a) * w - contentSize().w * 0.5f) / xMovementRatioForBatchTag(tag);
}

float HomeParallax::getZoneOffset(int zone) const {
    auto it = _zoneOffsets.find(zone);
    return it == _zoneOffsets.end() ? 0.f : it->second;
}

void HomeParallax::onFinishedLoad(float /*dt*/) {
    _loaded = true;
    if (_delegate != nullptr) {
        _delegate->onParallaxFinishedLoad();
    }
}

// --- touch --------------------------------------------------------------------------------------------

bool HomeParallax::onTouchBegan(eng::Pointer* touch, eng::PointerEvent* /*event*/) {
    _pressed = triggerForTouch(touch);
    if (_pressed != nullptr) {
        _pressed->onTouchBegan();
    }
    // Taken even when no trigger is hit, since a drag may start anywhere in the world.
    return true;
}

void HomeParallax::onTouchMoved(eng::Pointer* touch, eng::PointerEvent* event) {
    _velocity += kTouchFactor * touch->delta().x;
    // Past this distance from its start the touch is a drag, not a tap: the trigger is let go
    // while the scrolling goes on. Later moves find _pressed null, so the trigger is told once.
    if (touch->start().distance(touch->location()) > kTouchCancelDistance) {
        onTouchCancelled(touch, event);
    }
}

void HomeParallax::onTouchEnded(eng::Pointer* touch, eng::PointerEvent* /*event*/) {
    // The fired trigger may lead to this node's release, and _pressed is read again afterwards, so
    // both objects are held. _pressed is cleared before the call, so code that comes back in finds
    // no press.
    eng::Ptr<HomeParallax> keep(this);
    if (_pressed != nullptr && triggerForTouch(touch) == _pressed) {
        ParallaxTouchableTrigger* fired = _pressed;
        _pressed = nullptr;
        eng::Ptr<ParallaxTouchableTrigger> hold(fired);
        fired->onTouchEnded(false);
    }
    if (_pressed != nullptr) {
        ParallaxTouchableTrigger* released = _pressed;
        _pressed = nullptr;
        released->onTouchEnded(true);
    }
}

void HomeParallax::onTouchCancelled(eng::Pointer* /*touch*/, eng::PointerEvent* /*event*/) {
    if (_pressed != nullptr) {
        ParallaxTouchableTrigger* released = _pressed;
        _pressed = nullptr;
        released->onTouchEnded(true);
    }
}

ParallaxTouchableTrigger* HomeParallax::triggerForTouch(eng::Pointer* touch) const {
    // Goes backwards, so the trigger placed last wins where several overlap.
    for (auto it = _touchables.rbegin(); it != _touchables.rend(); ++it) {
        ParallaxTouchableTrigger* trigger = it->get();
        auto* button = dynamic_cast<ParallaxButtonTrigger*>(trigger);
        if (button != nullptr && button->isFeedbackEnabled()) {
            for (eng::GraphNode* node : button->getFeedbackNodes()) {
                auto* sprite = dynamic_cast<old::LHSprite*>(node);
                const bool hit = sprite != nullptr ? didTouchSprite(trigger, sprite, touch)
                                                   : Utils::sharedUtils()->touchInNode(touch, node, false);
                if (hit) {
                    return trigger;
                }
            }
            // A button with feedback is judged by its feedback nodes alone; its rectangle is no
            // fallback.
            continue;
        }
        if (Utils::sharedUtils()->touchInNode(touch, trigger, false)) {
            return trigger;
        }
    }
    return nullptr;
}

bool HomeParallax::didTouchSprite(ParallaxTouchableTrigger* trigger, old::LHSprite* sprite,
                                  eng::Pointer* touch) const {
    if (!sprite->visible()) {
        return false;
    }
    if (sprite->group() == nullptr) {
        return Utils::sharedUtils()->touchInNode(touch, sprite, true);
    }
    // A batched sprite is drawn by its batch, so its pixels are read through a lone copy of its frame
    // laid over the trigger.
    eng::ImageRegion* frame = sprite->region();
    eng::ImageNode* probe = frame != nullptr ? eng::ImageNode::createFromRegion(frame) : nullptr;
    if (probe == nullptr) {
        return false;
    }
    probe->setAnchor(eng::P2(0.f, 0.f));
    probe->setPosition(0.f, 0.f);
    // As a child of the trigger the probe gets its place in the world, which the hit test needs.
    // It is taken out again before returning, so it is not left to be drawn.
    trigger->addChild(probe);
    const bool hit = Utils::sharedUtils()->touchInNode(touch, probe, true);
    probe->removeFromParent();
    return hit;
}

// --- movement -----------------------------------------------------------------------------------------

void HomeParallax::updateScroll(float /*dt*/) {
    // At rest the position is left alone, so this does not disturb a travel motion.
    if (_velocity == 0.f) {
        return;
    }
    // Per frame on purpose: the glide is tuned in frames, not seconds.
    float x = _parallax->positionX() + _velocity * kPositionFactor;
    // With a world 3000 wide and a view of 480, x runs from -2520 to 0.
    const float minX = -(_totalWidth - contentSize().w);
    if (x > 0.f) {
        _velocity = 0.f;
        x = 0.f;
    } else if (x < minX) {
        _velocity = 0.f;
        x = minX;
    } else {
        // Takes off a fixed share of the velocity each frame, so the glide slows smoothly. Running
        // past either end drops it to zero instead.
        _velocity -= _velocity * kPositionFactor * kFriction;
    }
    _parallax->setPosition(x, 0.f);
    moved();
}

void HomeParallax::moved() {
    if (_delegate != nullptr) {
        _delegate->onParallaxDidMove(_parallax->position());
    }
}

void HomeParallax::stopTravel() {
    // Stopping by tag leaves other motions on the parallax running. The chain's closing call goes
    // too, so a stopped travel does not report its end.
    _parallax->stopByTag(kTravelActionTag);
}

void HomeParallax::travelToZone(int zone, bool animated) {
    _velocity = 0.f;
    stopTravel();
    auto it = _zoneOffsets.find(zone);
    if (it == _zoneOffsets.end()) {
        return;
    }
    const float targetX = -it->second;
    if (animated) {
        // Time follows distance, so near and far zones are reached at the same speed.
        const float seconds = std::fabs(targetX - _parallax->positionX()) / kTravelSpeed;
        eng::Motion* travel = eng::tween::chain({eng::tween::move(seconds, eng::P2(targetX, 0.f)),
                                                 eng::tween::call([this] { onMoveAnimationFinished(); })});
        travel->setTag(kTravelActionTag);
        _parallax->run(travel);
    } else {
        _parallax->setPositionX(targetX);
        // Ticked by hand so the registered nodes take up the new position before the delegate
        // hears of it.
        _parallax->tick(0.f);
        moved();
    }
}

void HomeParallax::onMoveAnimationFinished() {
    // The travel motion itself reports a move just once, here at its end.
    moved();
}

std::vector<ParallaxTouchableTrigger*> HomeParallax::getTouchableTriggers() const {
    std::vector<ParallaxTouchableTrigger*> list;
    for (const auto& t : _touchables) {
        list.push_back(t.get());
    }
    return list;
}
