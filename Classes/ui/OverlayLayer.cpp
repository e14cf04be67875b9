/*
 * Keeps one process-wide layer that sees touches ahead of the scene and shares them among its
 * children. addChild and removeChild keep _listeners in step with the children, and touchBegan
 * prunes and sorts that list before asking each entry in turn. Moves, ends and cancels go through
 * forward, which calls every live listener and not just the one that took the touch. The pointer
 * listener is attached in onEnter and detached in onExit, so install has to run before touches
 * arrive.
 */
#include "ui/OverlayLayer.h"

#include <algorithm>

#include "engine/InputRouter.h"
#include "engine/Stage.h"
#include "scenekit/LHSettings.h"

OverlayLayer* OverlayLayer::sharedInstance() {
    // The initialiser runs once, so a failed init is remembered and later calls return null too.
    static OverlayLayer* instance = [] {
        OverlayLayer* o = new OverlayLayer();
        if (!o->init()) {
            o->release();
            return static_cast<OverlayLayer*>(nullptr);
        }
        // The process keeps this one reference for the whole run.
        return o;
    }();
    return instance;
}

void OverlayLayer::install() {
    OverlayLayer* overlay = sharedInstance();
    // Refreshed on each call, while the two checks below keep a repeated install from setting the
    // node or entering it again.
    eng::Stage* stage = eng::Stage::instance();
    // Made on first use, possibly before the design resolution was set.
    overlay->setContentSize(stage->windowSize());
    if (stage->overlayNode() != overlay) {
        stage->setOverlayNode(overlay);
    }
    if (!overlay->running()) {
        overlay->onEnter();
    }
}

bool OverlayLayer::init() {
    if (!eng::Plane::init()) {
        return false;
    }
    old::LHSettings::sharedInstance()->setDevice(1);
    _touch = eng::PointerListener::create();
    _touch->setSwallow(true);
    // What touchBegan returns decides the swallowing: true keeps the touch here, false lets it
    // travel on to the listeners below.
    _touch->began = [this](eng::Pointer* t, eng::PointerEvent* e) { return touchBegan(t, e); };
    _touch->moved = [this](eng::Pointer* t, eng::PointerEvent* e) {
        forward(&OverlayLayerTouchListener::overlayTouchMoved, t, e);
    };
    _touch->ended = [this](eng::Pointer* t, eng::PointerEvent* e) {
        forward(&OverlayLayerTouchListener::overlayTouchEnded, t, e);
    };
    _touch->cancelled = [this](eng::Pointer* t, eng::PointerEvent* e) {
        forward(&OverlayLayerTouchListener::overlayTouchCancelled, t, e);
    };
    // The radio panel and the debug layer join the overlay here once they exist.
    return true;
}

void OverlayLayer::onEnter() {
    eng::Plane::onEnter();
    // Guards against attaching the same listener twice when the layer is entered again without an
    // exit.
    if (!_touch->attached()) {
        eng::Stage::instance()->input()->attachFixed(_touch.get(), kTouchPriority);
    }
}

void OverlayLayer::onExit() {
    eng::Stage::instance()->input()->detach(_touch.get());
    eng::Plane::onExit();
}

void OverlayLayer::addChild(eng::GraphNode* child, int z, int tag, const std::string& name) {
    eng::Plane::addChild(child, z, tag, name);
    if (auto* l = dynamic_cast<OverlayLayerTouchListener*>(child)) {
        // Dropping an older entry for the same node keeps one entry per child, so a child is asked
        // at most once per touch. Inserting at the front is what makes the newest win among
        // equals: A, B and C added with orders 0, 5 and 0 are asked as B, C, A.
        _listeners.erase(std::remove_if(_listeners.begin(), _listeners.end(),
                                        [child](const Entry& e) { return e.node == child; }),
                         _listeners.end());
        _listeners.insert(_listeners.begin(), Entry{l, child});
    }
}

void OverlayLayer::removeChild(eng::GraphNode* child, bool cleanup) {
    // Must come before the base call, which may release the last reference to the child and leave
    // the entry dangling.
    _listeners.erase(std::remove_if(_listeners.begin(), _listeners.end(),
                                    [child](const Entry& e) { return e.node == child; }),
                     _listeners.end());
    eng::Plane::removeChild(child, cleanup);
}

bool OverlayLayer::isLive(const Entry& e) const {
    if (std::none_of(_listeners.begin(), _listeners.end(),
                     [&e](const Entry& x) { return x.node == e.node; })) {
        return false;
    }
    // Being in _listeners is not enough: a child that left by a path other than removeChild still
    // has its entry there.
    const std::vector<eng::GraphNode*> kids = children();
    return std::find(kids.begin(), kids.end(), e.node) != kids.end();
}

void OverlayLayer::pruneDead() {
    const std::vector<eng::GraphNode*> kids = children();
    _listeners.erase(std::remove_if(_listeners.begin(), _listeners.end(),
                                    [&kids](const Entry& e) {
                                        return std::find(kids.begin(), kids.end(), e.node) == kids.end();
                                    }),
                     _listeners.end());
}

bool OverlayLayer::touchBegan(eng::Pointer* touch, eng::PointerEvent* event) {
    // Needed before the sort, whose comparison calls into every listener and would reach through
    // stale pointers.
    pruneDead();
    // Stable over the front-inserted list: among equal orders the newest listener is asked first.
    std::stable_sort(_listeners.begin(), _listeners.end(), [](const Entry& a, const Entry& b) {
        return a.listener->overlayTouchOrder() > b.listener->overlayTouchOrder();
    });
    // A listener may add or remove children while it handles the touch, which would invalidate
    // iterators into _listeners. The loop walks a copy and asks isLive before each call; children
    // added meanwhile wait for the next touch.
    const std::vector<Entry> snapshot = _listeners;
    for (const Entry& e : snapshot) {
        if (isLive(e) && e.listener->overlayTouchBegan(touch, event)) {
            return true;
        }
    }
    return false;
}

void OverlayLayer::forward(void (OverlayLayerTouchListener::*call)(eng::Pointer*, eng::PointerEvent*),
                           eng::Pointer* touch, eng::PointerEvent* event) {
    const std::vector<Entry> snapshot = _listeners;
    for (const Entry& e : snapshot) {
        if (isLive(e)) {
            (e.listener->*call)(touch, event);
        }
    }
}

std::vector<OverlayLayerTouchListener*> OverlayLayer::touchListeners() const {
    std::vector<OverlayLayerTouchListener*> out;
    for (const Entry& e : _listeners) {
        out.push_back(e.listener);
    }
    return out;
}
