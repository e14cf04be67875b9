#pragma once

#include "host/HostFrameLoop.h"

// The engine's frame loop: calls are posted to the stage's scheduler and run at its next frame.
class EngineFrameLoop : public HostFrameLoop {
public:
    void post(std::function<void()> fn) override;
    bool isFrameLoopThread() const override;
};
