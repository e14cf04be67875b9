/*
 * Declares a scene node that loads its world, scrolls it and answers touches on it, while the
 * choices about content stay with a delegate given at creation. HomeScene is both owner and
 * delegate: it receives the load callbacks, fills in a trigger or a node for a sprite, and then
 * drives the world through travelToZone, stopTravel and the touch listener. Loading, touch and
 * scrolling share the state at the end of the class, where the smart pointers hold what this node
 * keeps alive and the raw pointers only refer to it.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/GraphNode.h"
#include "engine/Ptr.h"
#include "events/TextureAsyncLoaderDelegate.h"

namespace eng {
class PointerEvent;
class PointerListener;
class Pointer;
class Plane;
}  // namespace eng
namespace old {
class CustomLHLoader;
class DocParallax;
class LHSprite;
}  // namespace old
class CloudsLayer;
class HomeParallaxDelegate;
class ParallaxTouchableTrigger;
class ParallaxTrigger;
class TextureAsyncLoader;

// The scrolling home world: a wide scene document whose tagged batches move at different depths over a
// sky and drifting clouds, pushed sideways by the finger with inertia, with hotspots laid over its sprites.
// Its sheets load in the background on first entry; the delegate hears the progress and places triggers.
class HomeParallax : public eng::GraphNode, public TextureAsyncLoaderDelegate {
public:
    // The zone arguments and the keys of _zoneOffsets are plain ints, so these values pass without
    // a cast and the compiler does not reject a number outside the list.
    enum HomeParallaxZone {
        kZoneMain = 0,
        kZoneWallpapers = 1,
        kZoneComics = 2,
        kZoneCinema = 3,
        kZoneRadio = 4
    };

    static constexpr const char* kDocumentPath = "levels/main_lite.plhs";
    static constexpr const char* kMainLayerName = "MAIN_LAYER";
    static constexpr int kTravelActionTag = 101;
    static constexpr float kPositionFactor = 0.6f;
    static constexpr float kFriction = 0.3f;
    static constexpr float kTouchFactor = 0.5f;
    static constexpr float kTouchCancelDistance = 30.f;
    static constexpr float kTravelSpeed = 2000.f;

    static HomeParallax* create(HomeParallaxDelegate* delegate);
    // Another document in the same shape (tests and tools).
    static HomeParallax* create(HomeParallaxDelegate* delegate, const std::string& documentPath);
    HomeParallax();
    // Has to be defined where old::CustomLHLoader is a complete type, because the unique_ptr
    // member deletes it and this header only forward-declares the class.
    ~HomeParallax() override;
    bool init(HomeParallaxDelegate* delegate);
    // Declaring init here hides the overloads of the base class, which is why the using line below
    // brings them back.
    bool init(HomeParallaxDelegate* delegate, const std::string& documentPath);
    using eng::GraphNode::init;

    void onEnter() override;
    void onExit() override;
    void tick(float dt) override;

    // HomeScene calls this with kZoneMain and no animation as soon as loading finishes, so the
    // world is already in place sideways before it slides up into view.
    void travelToZone(int zone, bool animated);
    void stopTravel();
    // HomeScene compares this width with the scroll position to decide when the credits tab shows.
    float getParallaxTotalWidth() const { return _totalWidth; }
    // Horizontal movement ratio of a depth layer: 1.3 for tag 2, 1.8 for tag 3, 1 otherwise.
    static float xMovementRatioForBatchTag(int tag);

    // --- loading ------------------------------------------------------------------------------------
    void loadParallax();
    void loadParallaxDeferred(float dt);
    void onTextureAsyncLoaderBegin(TextureAsyncLoader* loader) override;
    void onTextureAsyncLoaderProgress(float fraction, TextureAsyncLoader* loader) override;
    void onTextureAsyncLoaderFinished(TextureAsyncLoader* loader) override;
    void registerParallax(int tag);
    void postLevelLoad(old::CustomLHLoader* loader);
    void onActionsLoad(old::CustomLHLoader* loader);
    void onSpritesLoad(int tag);
    void setZoneOffset(old::LHSprite* sprite, int zone, int tag);
    void onFinishedLoad(float dt);
    bool isLoaded() const { return _loaded; }

    // --- touch --------------------------------------------------------------------------------------
    bool onTouchBegan(eng::Pointer* touch, eng::PointerEvent* event);
    void onTouchMoved(eng::Pointer* touch, eng::PointerEvent* event);
    void onTouchEnded(eng::Pointer* touch, eng::PointerEvent* event);
    void onTouchCancelled(eng::Pointer* touch, eng::PointerEvent* event);
    ParallaxTouchableTrigger* triggerForTouch(eng::Pointer* touch) const;
    bool didTouchSprite(ParallaxTouchableTrigger* trigger, old::LHSprite* sprite, eng::Pointer* touch) const;

    void updateScroll(float dt);
    void onMoveAnimationFinished();

    // --- state, for the owner and tests -------------------------------------------------------------
    old::DocParallax* getParallaxNode() const { return _parallax.get(); }
    eng::GraphNode* getWorldLayer() const { return _worldLayer; }
    CloudsLayer* getCloudsLayer() const { return _clouds; }
    old::CustomLHLoader* getLoader() const { return _loader.get(); }
    float getVelocity() const { return _velocity; }
    ParallaxTouchableTrigger* getPressedTrigger() const { return _pressed; }
    std::vector<ParallaxTouchableTrigger*> getTouchableTriggers() const;
    bool hasZoneOffset(int zone) const { return _zoneOffsets.count(zone) != 0; }
    // A zone without an entry is told apart from one with a stored offset by hasZoneOffset, not by
    // the number returned here.
    float getZoneOffset(int zone) const;
    // Exposed so that the owner can switch touches off: HomeScene disables the listener when
    // loading begins and enables it again once the world has risen.
    eng::PointerListener* getTouchListener() const { return _listener.get(); }

private:
    void placeTrigger(old::LHSprite* sprite, ParallaxTrigger* trigger, float ratio);
    void placeNode(old::LHSprite* sprite, eng::GraphNode* node, float ratio, int batchZ);
    void moved();

    HomeParallaxDelegate* _delegate = nullptr;
    std::unique_ptr<old::CustomLHLoader> _loader;
    eng::Ptr<old::DocParallax> _parallax;
    eng::GraphNode* _worldLayer = nullptr;
    CloudsLayer* _clouds = nullptr;
    float _totalWidth = 0.f;
    float _velocity = 0.f;
    std::vector<eng::Ptr<ParallaxTouchableTrigger>> _touchables;
    // Holds no reference of its own, so it must not outlive the trigger it points to; null means
    // that no trigger is pressed.
    ParallaxTouchableTrigger* _pressed = nullptr;
    std::map<int, float> _zoneOffsets;
    bool _loadStarted = false;
    bool _loaded = false;
    eng::Ptr<eng::PointerListener> _listener;
    eng::Ptr<TextureAsyncLoader> _textureLoader;
};
