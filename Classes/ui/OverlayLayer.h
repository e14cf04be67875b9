#pragma once

#include <string>
#include <vector>

#include "engine/Plane.h"
#include "engine/PointerListener.h"
#include "engine/Ptr.h"
#include "ui/OverlayLayerTouchListener.h"

// The layer above every scene (the engine's notification node): dialogs, the loading indicator and the
// radio panel live here. Its touch listener runs before every other one and offers each new touch to its
// children that are overlay touch listeners, highest order first and, among equal orders, the one added
// last first; the first that takes it claims and swallows the touch.
class OverlayLayer : public eng::Plane {
public:
    static constexpr int kTouchPriority = -2147483647 - 1;

    // Created and initialised on first use; lives for the whole run.
    static OverlayLayer* sharedInstance();
    // Makes the shared overlay the stage's notification node and enters it (a notification node is never
    // entered by a scene).
    static void install();

    bool init() override;

    void addChild(eng::GraphNode* child, int z, int tag, const std::string& name) override;
    using eng::GraphNode::addChild;
    void removeChild(eng::GraphNode* child, bool cleanup = true) override;

    void onEnter() override;
    void onExit() override;

    // The overlay touch listeners in the order the last touch asked them.
    std::vector<OverlayLayerTouchListener*> touchListeners() const;

private:
    struct Entry {
        OverlayLayerTouchListener* listener;
        eng::GraphNode* node;
    };

    bool touchBegan(eng::Pointer* touch, eng::PointerEvent* event);
    void forward(void (OverlayLayerTouchListener::*call)(eng::Pointer*, eng::PointerEvent*),
                 eng::Pointer* touch, eng::PointerEvent* event);
    // Whether the entry's node is still one of the children (checked by address only: a stale entry must
    // not be touched).
    bool isLive(const Entry& e) const;
    void pruneDead();

    std::vector<Entry> _listeners;
    eng::Ptr<eng::PointerListener> _touch;
};
