#include "engine/TransitionRoot.h"

#include "engine/Stage.h"

#include <algorithm>

namespace eng {

TransitionRoot::~TransitionRoot() {
    if (in_) {
        in_->release();
    }
    if (out_) {
        out_->release();
    }
}

bool TransitionRoot::init(float seconds, SceneRoot* incoming) {
    if (!incoming || !SceneRoot::init()) {
        return false;
    }
    duration_ = std::max(0.f, seconds);
    in_ = incoming;
    in_->retain();
    return true;
}

float TransitionRoot::progress() const {
    if (finished_ || duration_ <= 0.f) {
        return finished_ ? 1.f : 0.f;
    }
    return std::min(1.f, elapsed_ / duration_);
}

void TransitionRoot::setOutgoing(SceneRoot* out, bool cleanupAtEnd) {
    if (out) {
        out->retain();
    }
    if (out_) {
        out_->release();
    }
    out_ = out;
    cleanOut_ = cleanupAtEnd;
}

void TransitionRoot::onEnter() {
    SceneRoot::onEnter();
    elapsed_ = 0.f;
    if (out_) {
        out_->onExitTransitionDidStart();
    }
    in_->onEnter();
    scheduleTick();
    onProgress(0.f);
}

void TransitionRoot::onExit() {
    SceneRoot::onExit();
}

void TransitionRoot::cleanup() {
    // The incoming scene lives on; only the transition's own work stops here.
    unscheduleTick();
    SceneRoot::cleanup();
}

void TransitionRoot::tick(float dt) {
    if (finished_) {
        return;
    }
    elapsed_ += dt;
    // Same tolerance as timers and motions: a 0.5 s transition ends on the frame that reaches 0.5 s.
    if (elapsed_ + 1e-5f >= duration_) {
        elapsed_ = duration_;
        onProgress(1.f);
        complete();
        return;
    }
    onProgress(progress());
}

void TransitionRoot::complete() {
    if (finished_) {
        return;
    }
    finished_ = true;
    Stage::instance()->finishTransition(this);
}

void TransitionRoot::visit(RenderQueue& queue, const Xform& parentWorld) {
    // Both scenes are drawn: the outgoing one first, the incoming one above it.
    if (out_ && !finished_) {
        out_->visit(queue, parentWorld);
    }
    in_->visit(queue, parentWorld);
    SceneRoot::visit(queue, parentWorld);
}

}  // namespace eng
