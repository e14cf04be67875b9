/*
 * Owns the per-frame services and the scene stack, and drives both from frame(). Stack calls such
 * as push() and replace() change the stack at once but only record the next scene;
 * applyNextScene() performs the switch inside a frame, after timers, motions and input. A
 * transition runs as a scene of its own until finishTransition() puts its incoming scene in its
 * place. The stack, running_ and overlay_ each hold their own reference, while next_ holds none.
 */
#include "engine/Stage.h"

#include "engine/Clock.h"
#include "engine/FrameScheduler.h"
#include "engine/GraphNode.h"
#include "engine/InputRouter.h"
#include "engine/Log.h"
#include "engine/MotionRunner.h"
#include "engine/ReleasePool.h"
#include "engine/RenderQueue.h"
#include "engine/SceneRoot.h"
#include "engine/TransitionRoot.h"

#include <algorithm>

namespace eng {

Stage* Stage::instance() {
    // Never destroyed: nodes released during static destruction still reach the stage's services.
    static Stage* stage = new Stage();
    return stage;
}

Stage::Stage()
    : scheduler_(std::make_unique<FrameScheduler>()),
      motions_(std::make_unique<MotionRunner>()),
      input_(std::make_unique<InputRouter>()),
      queue_(std::make_unique<RenderQueue>()),
      drawingThread_(std::this_thread::get_id()) {}

Stage::~Stage() = default;

FrameScheduler* Stage::scheduler() {
    return scheduler_.get();
}
MotionRunner* Stage::motions() {
    return motions_.get();
}
InputRouter* Stage::input() {
    return input_.get();
}
Viewport* Stage::viewport() {
    return &viewport_;
}
RenderQueue* Stage::renderQueue() {
    return queue_.get();
}

bool Stage::isDrawingThread() const {
    return std::this_thread::get_id() == drawingThread_;
}

// Until this is called, the drawing thread is provisionally the one that constructed the stage or
// last reset it.
void Stage::bindDrawingThread() {
    drawingThread_.store(std::this_thread::get_id());
    threadBound_.store(true);
}

Sz Stage::windowSize() const {
    return viewport_.windowSize();
}
float Stage::contentScale() const {
    return viewport_.contentScale();
}
void Stage::setContentScale(float s) {
    viewport_.setContentScale(s);
}

void Stage::setFrameInterval(double seconds) {
    if (seconds > 0.0) {
        frameInterval_ = seconds;
    }
}

// The order matters: scene changes asked for by timers, motions or input are applied before
// drawing, so they show in the same frame. The pool is drained last, so autoreleased objects
// outlive everything the frame does. Negative steps count as zero.
void Stage::frame(float dt) {
    if (!threadBound_) {
        bindDrawingThread();
    }
    if (dt < 0.f) {
        dt = 0.f;
    }
    ++frames_;
    Clock::advance(dt);
    scheduler_->runPosted();
    scheduler_->tick(dt);
    motions_->update(dt);
    input_->deliverQueued();
    if (next_ || popPending_) {
        applyNextScene();
    }
    queue_->reset();
    if (running_) {
        running_->visit(*queue_, Xform());
    }
    if (overlay_) {
        overlay_->visit(*queue_, Xform());
    }
    ReleasePool::current().drain();
}

bool Stage::runningIsTransition() const {
    return dynamic_cast<TransitionRoot*>(running_) != nullptr;
}

// Starts an empty stack; with scenes already present it acts as replace(). The scene enters on the
// next frame, not here.
void Stage::runFirst(SceneRoot* scene) {
    if (!scene) {
        logf("Stage::runFirst: no scene given");
        return;
    }
    if (!stack_.empty()) {
        replace(scene);
        return;
    }
    ended_ = false;
    scene->retain();
    stack_.push_back(scene);
    next_ = scene;
    nextCleansOld_ = false;
}

void Stage::replace(SceneRoot* scene) {
    if (!scene) {
        logf("Stage::replace: no scene given");
        return;
    }
    if (stack_.empty()) {
        runFirst(scene);
        return;
    }
    scene->retain();
    // The replaced scene stays alive in the autorelease pool until its exit callbacks have run.
    stack_.back()->autorelease();
    stack_.back() = scene;
    next_ = scene;
    nextCleansOld_ = true;
}

void Stage::push(SceneRoot* scene) {
    if (!scene) {
        logf("Stage::push: no scene given");
        return;
    }
    scene->retain();
    stack_.push_back(scene);
    next_ = scene;
    nextCleansOld_ = false;
}

void Stage::pop() {
    if (stack_.empty()) {
        return;
    }
    if (stack_.size() == 1) {
        // The root leaves: the app ends.
        popPending_ = true;
        next_ = nullptr;
        // The stack is emptied only in the next frame, so a second pop() can arrive here first;
        // the flag keeps onEnd_ from being called again.
        if (!ended_) {
            ended_ = true;
            if (onEnd_) {
                onEnd_();
            }
        }
        return;
    }
    stack_.back()->autorelease();
    stack_.pop_back();
    next_ = stack_.back();
    nextCleansOld_ = true;
}

void Stage::popToRoot() {
    if (stack_.size() < 2) {
        return;
    }
    // The scenes between the root and the top were left when they were covered; cleaning them up now
    // stops their timers and motions before they are released.
    for (size_t i = 1; i + 1 < stack_.size(); ++i) {
        stack_[i]->cleanup();
        stack_[i]->autorelease();
    }
    // The top scene is not cleaned here, as it may still be running; nextCleansOld_ leaves that to
    // the switch, after its exit. With four scenes, the loop above handles indexes 1 and 2 and
    // this line index 3.
    stack_.back()->autorelease();
    stack_.resize(1);
    next_ = stack_.front();
    nextCleansOld_ = true;
}

// Retains the new scene before giving up the old one, and gives that up through the pool, so
// callers further up the stack can still use it during this frame.
void Stage::setRunning(SceneRoot* scene) {
    if (scene) {
        scene->retain();
    }
    if (running_) {
        running_->autorelease();
    }
    running_ = scene;
}

// Carries out the last recorded request: either the final pop, which empties the stack, or a
// switch to next_. Local references keep both scenes alive while their callbacks run.
void Stage::applyNextScene() {
    if (popPending_) {
        popPending_ = false;
        SceneRoot* old = running_;
        if (old) {
            old->retain();
            // With running_ already null, a finishTransition() call for this scene returns at once
            // instead of installing its incoming scene.
            setRunning(nullptr);
            if (auto* t = dynamic_cast<TransitionRoot*>(old)) {
                t->complete();
            }
            if (old->running()) {
                old->onExitTransitionDidStart();
                old->onExit();
            }
            old->cleanup();
            old->release();
        }
        for (SceneRoot* s : stack_) {
            s->autorelease();
        }
        stack_.clear();
        return;
    }
    // A scene change while a transition is still running finishes the transition first.
    if (auto* t = dynamic_cast<TransitionRoot*>(running_)) {
        if (!t->finished() && t != next_) {
            t->retain();
            t->complete();
            t->release();
        }
    }
    SceneRoot* incoming = next_;
    // Cleared before any enter or exit callback, so a scene change requested from one is kept for
    // the next frame.
    next_ = nullptr;
    // A push() and pop() within one frame end up back at the running scene, which must not exit
    // and enter again.
    if (!incoming || incoming == running_) {
        return;
    }
    incoming->retain();
    SceneRoot* old = running_;
    if (old) {
        old->retain();
    }
    // Copied because a callback may request another change and overwrite the member.
    bool cleanOld = nextCleansOld_;
    if (auto* t = dynamic_cast<TransitionRoot*>(incoming)) {
        // The old scene does not exit here; finishTransition() does that, and lifts the input
        // block set below.
        t->setOutgoing(old, cleanOld);
        setRunning(t);
        input_->setSceneInputBlocked(true);
        t->onEnter();
    } else {
        setRunning(incoming);
        // The old scene leaves completely before the new one enters.
        if (old) {
            old->onExitTransitionDidStart();
            old->onExit();
            if (cleanOld) {
                old->cleanup();
            }
        }
        incoming->onEnter();
        incoming->onEnterTransitionDidFinish();
    }
    if (old) {
        old->release();
    }
    incoming->release();
}

// Ends a transition: the outgoing scene exits, the incoming one takes over running_ and the stack
// slot, and input is unblocked. A transition that is not the running scene is ignored, so a
// repeated call does nothing.
void Stage::finishTransition(TransitionRoot* t) {
    if (!t || running_ != t) {
        return;
    }
    t->retain();
    SceneRoot* out = t->outgoing();
    SceneRoot* in = t->incoming();
    // The transition lets go of its scenes during the hand-over, so both are held here until the
    // end.
    in->retain();
    if (out) {
        out->retain();
        if (out->running()) {
            out->onExit();
        }
        if (t->cleansOutgoing()) {
            out->cleanup();
        }
    }
    in->onEnterTransitionDidFinish();
    // The incoming scene takes the transition's place on the stack.
    for (auto& s : stack_) {
        // The whole stack is searched because the transition need not be on top: a push() during
        // it leaves it one below.
        if (s == t) {
            in->retain();
            s = in;
            t->autorelease();
        }
    }
    setRunning(in);
    input_->setSceneInputBlocked(false);
    t->onExit();
    t->cleanup();
    t->setOutgoing(nullptr, false);
    if (out) {
        out->release();
    }
    in->release();
    t->release();
}

// The overlay is drawn after the running scene, hence above it. Retaining first lets the current
// overlay be passed again; null removes it.
void Stage::setOverlayNode(GraphNode* node) {
    if (node) {
        node->retain();
    }
    if (overlay_) {
        overlay_->autorelease();
    }
    overlay_ = node;
}

// Returns the stage to its starting state at once, without waiting for a frame. Scenes are torn
// down first, while the services still hold their state.
void Stage::reset() {
    SceneRoot* old = running_;
    running_ = nullptr;
    if (old) {
        std::vector<SceneRoot*> scenes{old};
        if (auto* t = dynamic_cast<TransitionRoot*>(old)) {
            scenes.push_back(t->incoming());
            if (t->outgoing()) {
                scenes.push_back(t->outgoing());
            }
        }
        for (SceneRoot* s : scenes) {
            // All are held before the first callback, since one scene's exit may drop another.
            s->retain();
        }
        for (SceneRoot* s : scenes) {
            if (s->running()) {
                s->onExit();
            }
            s->cleanup();
        }
        if (auto* t = dynamic_cast<TransitionRoot*>(old)) {
            t->setOutgoing(nullptr, false);
        }
        for (SceneRoot* s : scenes) {
            s->release();
        }
        // Gives up the reference running_ held; the loop above only undid its own.
        old->release();
    }
    for (SceneRoot* s : stack_) {
        s->release();
    }
    stack_.clear();
    next_ = nullptr;
    popPending_ = false;
    if (overlay_) {
        if (overlay_->running()) {
            overlay_->onExit();
        }
        overlay_->cleanup();
        overlay_->release();
        overlay_ = nullptr;
    }
    // Drained before the services are cleared, so objects kept alive only by the pool are
    // destroyed first.
    ReleasePool::current().drain();
    scheduler_->clear();
    motions_->clear();
    input_->clear();
    viewport_ = Viewport();
    frameInterval_ = 1.0 / 60.0;
    animating_ = true;
    ended_ = false;
    frames_ = 0;
    onEnd_ = nullptr;
    // Lets the next frame() bind whichever thread calls it.
    threadBound_.store(false);
    drawingThread_.store(std::this_thread::get_id());
    Clock::reset();
}

}  // namespace eng
