#include "engine/InstantMotions.h"

#include "engine/GraphNode.h"

namespace eng {

bool CallMotion::init(std::function<void()> fn) {
    fn_ = std::move(fn);
    return static_cast<bool>(fn_);
}

bool CallMotion::init(Counted* object, Handler handler) {
    object_ = object;
    handler_ = handler;
    return object_ && handler_;
}

void CallMotion::act() {
    if (fn_) {
        // Copy first: the call may stop and free this motion.
        auto fn = fn_;
        fn();
    } else if (object_ && handler_) {
        (object_->*handler_)(target());
    }
}

Motion* CallMotion::clone() const {
    if (fn_) {
        return make<CallMotion>(fn_);
    }
    return make<CallMotion>(object_, handler_);
}

bool DetachMotion::init(bool cleanup) {
    cleanup_ = cleanup;
    return true;
}

void DetachMotion::act() {
    target()->removeFromParent(cleanup_);
}

Motion* DetachMotion::clone() const {
    return make<DetachMotion>(cleanup_);
}

void ShowMotion::act() {
    target()->setVisible(true);
}
Motion* ShowMotion::clone() const {
    return make<ShowMotion>();
}
Motion* ShowMotion::reversed() const {
    return make<HideMotion>();
}

void HideMotion::act() {
    target()->setVisible(false);
}
Motion* HideMotion::clone() const {
    return make<HideMotion>();
}
Motion* HideMotion::reversed() const {
    return make<ShowMotion>();
}

bool PlaceMotion::init(const P2& p) {
    p_ = p;
    return true;
}
void PlaceMotion::act() {
    target()->setPosition(p_);
}
Motion* PlaceMotion::clone() const {
    return make<PlaceMotion>(p_);
}

}  // namespace eng
