#pragma once

// What the browser benchmarks stand in for the app's frame loop and its game view: the host posts its
// callbacks here and the benchmark runs them when it turns the loop; gameInit calls are counted. And one
// runner frame's share of the host's views, as the window's painter does it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Ptr.h"
#include "engine/ReleasePool.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Surface.h"
#include "host/HostCallbacks.h"
#include "host/desktop/DesktopHost.h"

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
    // Turns the loop until `done` or ten seconds.
    bool runUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            run();
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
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

// One frame's share of the host views: the list, and a new texture whenever a page has a new picture.
// Returns how many pictures it decoded.
inline int hostViewsFrame(DesktopHost& host, int& lastPicture) {
    int decoded = 0;
    for (const DesktopOverlayItem& item : host.overlayItems()) {
        if (item.picture && item.pictureSerial != lastPicture) {
            lastPicture = item.pictureSerial;
            eng::Ptr<eng::Bitmap> bitmap(
                eng::Bitmap::createFromBytes(item.picture->data(), item.picture->size()));
            eng::Ptr<eng::Surface> surface(bitmap ? eng::Surface::createFromBitmap(bitmap.get()) : nullptr);
            benchmark::DoNotOptimize(surface.get());
            ++decoded;
        }
    }
    eng::ReleasePool::current().drain();
    return decoded;
}
