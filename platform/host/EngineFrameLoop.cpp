/*
 * Forwards frame-loop calls to the stage, looked up anew each time instead of being stored.
 */
#include "host/EngineFrameLoop.h"

#include "engine/FrameScheduler.h"
#include "engine/Stage.h"

void EngineFrameLoop::post(std::function<void()> fn) {
    eng::Stage::instance()->scheduler()->post(std::move(fn));
}

bool EngineFrameLoop::isFrameLoopThread() const {
    return eng::Stage::instance()->isDrawingThread();
}
