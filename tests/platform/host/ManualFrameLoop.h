#pragma once

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "host/HostFrameLoop.h"

// A frame loop the test turns by hand: posted calls wait until runFrame(), on the thread that made it.
class ManualFrameLoop : public HostFrameLoop {
public:
    void post(std::function<void()> fn) override {
        std::lock_guard<std::mutex> lock(_mutex);
        _posted.push_back(std::move(fn));
    }
    bool isFrameLoopThread() const override { return std::this_thread::get_id() == _owner; }

    size_t pending() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _posted.size();
    }
    void runFrame() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            batch.swap(_posted);
        }
        for (auto& fn : batch) {
            fn();
        }
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _posted;
    std::thread::id _owner = std::this_thread::get_id();
};
