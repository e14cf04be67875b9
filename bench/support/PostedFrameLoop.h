#pragma once

// What the browser benchmarks stand in for the app's frame loop and its game view: the host posts its
// callbacks here and the benchmark runs them when it turns the loop; gameInit calls are counted.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "host/HostCallbacks.h"

class PostedFrameLoop : public HostFrameLoop {
public:
    void post(std::function<void()> fn) override {
        std::lock_guard<std::mutex> lock(mutex_);
        posted_.push_back(std::move(fn));
    }
    bool isFrameLoopThread() const override { return false; }
    void run() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            batch.swap(posted_);
        }
        for (auto& fn : batch) {
            fn();
        }
    }

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> posted_;
};

struct GameInitCounter : HostGameWebViewListener {
    void onHostNativeCall(const std::string& name, const std::string&) override {
        if (name == "gameInit") {
            ++inits;
        }
    }
    int inits = 0;
};
