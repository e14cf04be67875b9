#pragma once

#include "engine/SceneRoot.h"

namespace eng {

// A scene that shows the change from the running scene to an incoming one over a fixed time. While it runs it
// is the running scene. Start: outgoing onExitTransitionDidStart, incoming onEnter. End: outgoing onExit,
// incoming onEnterTransitionDidFinish (the transition still running), then the incoming scene runs.
class TransitionRoot : public SceneRoot {
public:
    ~TransitionRoot() override;
    bool init(float seconds, SceneRoot* incoming);

    SceneRoot* incoming() const { return in_; }
    SceneRoot* outgoing() const { return out_; }
    float duration() const { return duration_; }
    float elapsed() const { return elapsed_; }
    // 0 at the start, 1 at the end.
    float progress() const;
    bool finished() const { return finished_; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void tick(float dt) override;
    void visit(RenderQueue& queue, const Xform& parentWorld) override;

    // Stage use: the scene being left, and whether it is cleaned up at the end (replace, pop).
    void setOutgoing(SceneRoot* out, bool cleanupAtEnd);
    bool cleansOutgoing() const { return cleanOut_; }
    // Ends the transition now (its time is up, or another scene change arrives).
    void complete();

protected:
    // Called after every tick with the current progress; visuals live here.
    virtual void onProgress(float) {}

private:
    SceneRoot* in_ = nullptr;
    SceneRoot* out_ = nullptr;
    float duration_ = 0.f;
    float elapsed_ = 0.f;
    bool cleanOut_ = false;
    bool finished_ = false;
};

}  // namespace eng
