#pragma once

#include <functional>

// Where host callbacks are handed over to the frame-loop thread.
class HostFrameLoop {
public:
    virtual ~HostFrameLoop() = default;
    // From any thread: runs `fn` on the frame-loop thread at its next frame.
    virtual void post(std::function<void()> fn) = 0;
    virtual bool isFrameLoopThread() const = 0;
};
