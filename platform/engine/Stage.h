#pragma once

#include "engine/Geometry.h"
#include "engine/Viewport.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace eng {

class FrameScheduler;
class GraphNode;
class InputRouter;
class MotionRunner;
class RenderQueue;
class SceneRoot;
class TransitionRoot;

// The director: the scene stack, the notification (overlay) node, the frame and its services.
class Stage {
public:
    static Stage* instance();

    FrameScheduler* scheduler();
    MotionRunner* motions();
    InputRouter* input();
    Viewport* viewport();

    // One frame: posted calls, timers, motions, input, scene changes, visit, release pool.
    void frame(float dt);
    bool isDrawingThread() const;
    // Claims the calling thread as the drawing thread (the first frame does it too).
    void bindDrawingThread();

    Sz windowSize() const;
    float contentScale() const;
    void setContentScale(float s);

    // --- scene stack ------------------------------------------------------------------------------
    // Scene changes take effect at the next frame's scene step.
    void runFirst(SceneRoot* scene);
    void replace(SceneRoot* scene);
    void push(SceneRoot* scene);
    // Popping the last scene ends the app.
    void pop();
    // Pops every scene above the root at once: the covered ones are cleaned up now, the running one at
    // the next scene step, as pop() does. Nothing happens with only the root on the stack.
    void popToRoot();
    // The bottom of the stack (after a transition has finished, the scene itself), or null.
    SceneRoot* rootScene() const { return stack_.empty() ? nullptr : stack_.front(); }
    SceneRoot* running() const { return running_; }
    bool runningIsTransition() const;
    size_t depth() const { return stack_.size(); }
    bool ended() const { return ended_; }
    // Called once when the last scene is popped.
    void setEndHandler(std::function<void()> fn) { onEnd_ = std::move(fn); }

    // Drawn above every scene and kept across scene changes; never entered by the stage.
    void setOverlayNode(GraphNode* node);
    GraphNode* overlayNode() const { return overlay_; }

    // --- loop control -----------------------------------------------------------------------------
    void setFrameInterval(double seconds);
    double frameInterval() const { return frameInterval_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    void pauseLoop() { stopAnimation(); }
    void resumeLoop() { startAnimation(); }
    bool animating() const { return animating_; }
    unsigned long long frames() const { return frames_; }
    RenderQueue* renderQueue();

    // Called by a transition when its time is up.
    void finishTransition(TransitionRoot* transition);
    // Drops every scene, the overlay, timers, motions and listeners (between tests).
    void reset();

private:
    Stage();
    ~Stage();
    void applyNextScene();
    void setRunning(SceneRoot* scene);

    std::unique_ptr<FrameScheduler> scheduler_;
    std::unique_ptr<MotionRunner> motions_;
    std::unique_ptr<InputRouter> input_;
    std::unique_ptr<RenderQueue> queue_;
    Viewport viewport_;
    std::vector<SceneRoot*> stack_;
    SceneRoot* running_ = nullptr;
    SceneRoot* next_ = nullptr;
    bool nextCleansOld_ = false;
    bool popPending_ = false;
    GraphNode* overlay_ = nullptr;
    std::atomic<std::thread::id> drawingThread_;
    std::atomic<bool> threadBound_{false};
    double frameInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool ended_ = false;
    unsigned long long frames_ = 0;
    std::function<void()> onEnd_;
};

}  // namespace eng
