#pragma once

#include "engine/Counted.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

namespace eng {

// Timers, per-frame updates and calls posted to the drawing thread. Every method is thread-safe; callbacks
// run on the thread that calls tick() (the drawing thread). `target` is an opaque owner identity.
// Anything scheduled while a tick is running first runs in the next tick.
class FrameScheduler {
public:
    static constexpr unsigned kForever = 0xffffffffu;

    FrameScheduler();
    ~FrameScheduler();
    FrameScheduler(const FrameScheduler&) = delete;
    FrameScheduler& operator=(const FrameScheduler&) = delete;

    // Repeats `repeat` more times after the first call (kForever = until cancelled); interval 0 = every
    // frame. Scheduling an existing (target, key) again replaces its timing and callback.
    void every(const void* target, std::function<void(float)> fn, const std::string& key, float interval,
               unsigned repeat = kForever, float delay = 0.f, bool paused = false);
    // Runs once after `delay` seconds; delay 0 = on the next frame.
    void once(const void* target, std::function<void(float)> fn, const std::string& key, float delay);
    // Target + member forms; the (target, handler) pair is the key.
    void every(Counted* target, TickHandler handler, float interval, unsigned repeat = kForever,
               float delay = 0.f, bool paused = false);
    void cancel(Counted* target, TickHandler handler);
    bool has(Counted* target, TickHandler handler) const;

    // Per-frame update of a target, before the timers, lower priority first.
    void tickEachFrame(const void* target, std::function<void(float)> fn, int priority = 0,
                       bool paused = false);
    void cancelTick(const void* target);
    bool hasTick(const void* target) const;

    void cancel(const void* target, const std::string& key);
    // Drops every timer, update and keyed post of the target.
    void cancelAll(const void* target);
    bool has(const void* target, const std::string& key) const;

    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    void post(std::function<void()> fn);  // from any thread: runs on the drawing thread at the next frame
    void post(const void* target, const std::string& key,
              std::function<void()> fn);  // cancellable by cancel()

    // Runs the calls posted before this point (later posts wait for the next frame).
    void runPosted();
    // Advances updates and timers by dt.
    void tick(float dt);
    // Forgets everything (used between tests and when the stage restarts).
    void clear();
    float timeScale() const;
    void setTimeScale(float scale);

private:
    struct Entry;
    struct Posted;

    void addEntry(std::shared_ptr<Entry> e);
    bool isPausedLocked(const Entry& e) const;

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Entry>> updates_;
    std::vector<std::shared_ptr<Entry>> timers_;
    std::vector<Posted> posted_;
    std::unordered_set<const void*> pausedTargets_;
    unsigned long long tickNo_ = 0;
    unsigned long long seq_ = 0;
    float timeScale_ = 1.f;
};

}  // namespace eng
