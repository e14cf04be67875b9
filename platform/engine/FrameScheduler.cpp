/*
 * Runs per-frame updates, timers and posted calls. tick() scales the frame time, runs the updates
 * in ascending priority and then the timers in the order they were added, while runPosted() works
 * through the queue of posted calls. One mutex guards all the lists and is released around each
 * callback, so callbacks may add or cancel entries. tick() walks copies of the lists, and the
 * cancelled flag makes it skip entries removed meanwhile. Targets are plain addresses that are not
 * retained here, so a target's entries must be cancelled before it dies.
 */
#include "engine/FrameScheduler.h"

#include <algorithm>

namespace eng {

namespace {
// Frame times are sums of float dts; a timer due "at 2 s" must fire on the frame that reaches 2 s even when
// rounding leaves the sum a hair short.
constexpr double kTimeEps = 1e-5;
}  // namespace

// One registration, either a timer or a per-frame update. Keyed timers are identified by target
// and key, handler timers by handlerTarget and handler. Once an entry is listed, its elapsed time,
// counters and flags change only under the scheduler's mutex.
struct FrameScheduler::Entry {
    const void* target = nullptr;
    std::string key;
    bool keyed = false;
    Counted* handlerTarget = nullptr;
    TickHandler handler = nullptr;
    std::function<void(float)> fn;
    double interval = 0.0;
    double delay = 0.0;
    bool inDelay = false;
    unsigned repeat = kForever;
    unsigned long long fired = 0;
    double elapsed = 0.0;
    bool paused = false;
    bool cancelled = false;
    int priority = 0;
    // Value of tickNo_ at registration; tick() runs the entry only under a higher number.
    unsigned long long addedTick = 0;
    unsigned long long seq = 0;
};

// A call waiting for runPosted(). Without a key it cannot be cancelled by target, only dropped by
// clear().
struct FrameScheduler::Posted {
    const void* target = nullptr;
    std::string key;
    bool keyed = false;
    std::function<void()> fn;
};

FrameScheduler::FrameScheduler() = default;
// Defaulted here because destroying the lists needs the complete Entry and Posted types.
FrameScheduler::~FrameScheduler() = default;

bool FrameScheduler::isPausedLocked(const Entry& e) const {
    // An entry can be paused by its own flag or through its target. The target set also covers
    // entries registered after the pause.
    return e.paused || (e.target && pausedTargets_.count(e.target) != 0);
}

void FrameScheduler::addEntry(std::shared_ptr<Entry> e) {
    std::lock_guard<std::mutex> lock(mutex_);
    e->addedTick = tickNo_;
    e->seq = ++seq_;
    // A new timer replaces the one with the same identity, so registering again restarts the delay
    // and interval from zero.
    for (auto& old : timers_) {
        bool same =
            e->keyed ? (old->keyed && old->target == e->target && old->key == e->key)
                     : (e->handler && old->handler == e->handler && old->handlerTarget == e->handlerTarget);
        if (same && !old->cancelled) {
            // Erasing is not enough: a tick() in progress may hold this entry in its copy and sees
            // only the flag. The cancel methods and clear() set it for the same reason.
            old->cancelled = true;
        }
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->cancelled; }),
                  timers_.end());
    timers_.push_back(std::move(e));
}

void FrameScheduler::every(const void* target, std::function<void(float)> fn, const std::string& key,
                           float interval, unsigned repeat, float delay, bool paused) {
    if (!fn) {
        return;
    }
    auto e = std::make_shared<Entry>();
    e->target = target;
    e->key = key;
    e->keyed = true;
    e->fn = std::move(fn);
    // Negative values count as zero, and an interval of zero fires on every tick.
    e->interval = std::max(0.f, interval);
    e->delay = std::max(0.f, delay);
    e->inDelay = delay > 0.f;
    // Counts the calls after the first one: 0 means a single call, 2 means three.
    e->repeat = repeat;
    e->paused = paused;
    addEntry(std::move(e));
}

void FrameScheduler::once(const void* target, std::function<void(float)> fn, const std::string& key,
                          float delay) {
    // Repeat 0 ends the timer after its first call, so the zero interval never comes into play.
    every(target, std::move(fn), key, 0.f, 0, delay, false);
}

void FrameScheduler::every(Counted* target, TickHandler handler, float interval, unsigned repeat, float delay,
                           bool paused) {
    if (!target || !handler) {
        return;
    }
    auto e = std::make_shared<Entry>();
    // Set along with handlerTarget so that cancelAll() and the pause methods, which compare
    // target, reach handler timers too.
    e->target = target;
    e->handlerTarget = target;
    e->handler = handler;
    e->fn = [target, handler](float dt) { (target->*handler)(dt); };
    e->interval = std::max(0.f, interval);
    e->delay = std::max(0.f, delay);
    e->inDelay = delay > 0.f;
    e->repeat = repeat;
    e->paused = paused;
    addEntry(std::move(e));
}

void FrameScheduler::cancel(Counted* target, TickHandler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& e : timers_) {
        if (e->handler == handler && e->handlerTarget == target) {
            e->cancelled = true;
        }
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->cancelled; }),
                  timers_.end());
}

bool FrameScheduler::has(Counted* target, TickHandler handler) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(timers_.begin(), timers_.end(), [&](const auto& e) {
        return !e->cancelled && e->handler == handler && e->handlerTarget == target;
    });
}

void FrameScheduler::tickEachFrame(const void* target, std::function<void(float)> fn, int priority,
                                   bool paused) {
    if (!fn) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& u : updates_) {
        if (u->target == target && !u->cancelled) {
            // Already updated every frame: keep the first registration, as a second one would double-step it.
            return;
        }
    }
    auto e = std::make_shared<Entry>();
    e->target = target;
    e->fn = std::move(fn);
    e->priority = priority;
    e->paused = paused;
    e->addedTick = tickNo_;
    e->seq = ++seq_;
    // upper_bound places the entry after those of equal priority, so equals run in registration
    // order: adding priority 0 to 0, 0, 5 gives third place.
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), e,
                                [](const auto& a, const auto& b) { return a->priority < b->priority; });
    updates_.insert(pos, std::move(e));
}

void FrameScheduler::cancelTick(const void* target) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& u : updates_) {
        if (u->target == target) {
            u->cancelled = true;
        }
    }
    updates_.erase(
        std::remove_if(updates_.begin(), updates_.end(), [](const auto& t) { return t->cancelled; }),
        updates_.end());
}

bool FrameScheduler::hasTick(const void* target) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(updates_.begin(), updates_.end(),
                       [&](const auto& e) { return !e->cancelled && e->target == target; });
}

void FrameScheduler::cancel(const void* target, const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& e : timers_) {
        if (e->keyed && e->target == target && e->key == key) {
            e->cancelled = true;
        }
    }
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const auto& t) { return t->cancelled; }),
                  timers_.end());
    // Posted calls need no flag, because runPosted() takes them from this list one by one and
    // holds no copy.
    posted_.erase(
        std::remove_if(posted_.begin(), posted_.end(),
                       [&](const Posted& p) { return p.keyed && p.target == target && p.key == key; }),
        posted_.end());
}

void FrameScheduler::cancelAll(const void* target) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& e : timers_) {
        if (e->target == target) {
            e->cancelled = true;
        }
    }
    for (auto& u : updates_) {
        if (u->target == target) {
            u->cancelled = true;
        }
    }
    auto dead = [](const auto& t) { return t->cancelled; };
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), dead), timers_.end());
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(), dead), updates_.end());
    // The keyed test spares anonymous posts, whose target is null, even when cancelAll() is given
    // null.
    posted_.erase(std::remove_if(posted_.begin(), posted_.end(),
                                 [&](const Posted& p) { return p.keyed && p.target == target; }),
                  posted_.end());
    // The address may be reused by a new object, which must not inherit the pause.
    pausedTargets_.erase(target);
}

bool FrameScheduler::has(const void* target, const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (std::any_of(timers_.begin(), timers_.end(), [&](const auto& e) {
            return !e->cancelled && e->keyed && e->target == target && e->key == key;
        })) {
        return true;
    }
    // A posted call that has not started yet also counts as scheduled under its key.
    return std::any_of(posted_.begin(), posted_.end(),
                       [&](const Posted& p) { return p.keyed && p.target == target && p.key == key; });
}

void FrameScheduler::pauseTarget(const void* target) {
    std::lock_guard<std::mutex> lock(mutex_);
    pausedTargets_.insert(target);
}

void FrameScheduler::resumeTarget(const void* target) {
    std::lock_guard<std::mutex> lock(mutex_);
    pausedTargets_.erase(target);
    // Clears the entries' own flags as well, so timers and updates that were registered paused
    // start running here.
    for (auto& e : timers_) {
        if (e->target == target) {
            e->paused = false;
        }
    }
    for (auto& u : updates_) {
        if (u->target == target) {
            u->paused = false;
        }
    }
}

bool FrameScheduler::isTargetPaused(const void* target) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pausedTargets_.count(target) != 0;
}

void FrameScheduler::post(std::function<void()> fn) {
    if (!fn) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    posted_.push_back(Posted{nullptr, std::string(), false, std::move(fn)});
}

void FrameScheduler::post(const void* target, const std::string& key, std::function<void()> fn) {
    if (!fn) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    posted_.push_back(Posted{target, key, true, std::move(fn)});
}

void FrameScheduler::runPosted() {
    // Take the calls one at a time so that a call cancelling a later one (by key) takes effect at once;
    // calls posted while running wait for the next frame.
    size_t budget;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        budget = posted_.size();
    }
    while (budget > 0) {
        Posted p;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // An earlier call may have cancelled the rest, leaving fewer than the budget.
            if (posted_.empty()) {
                return;
            }
            p = std::move(posted_.front());
            posted_.erase(posted_.begin());
        }
        --budget;
        // Runs without the mutex, so the call may post or cancel.
        p.fn();
    }
}

void FrameScheduler::tick(float rawDt) {
    std::vector<std::shared_ptr<Entry>> ups;
    std::vector<std::shared_ptr<Entry>> tms;
    unsigned long long thisTick;
    double dt;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        thisTick = ++tickNo_;
        // A time scale of 0 gives dt = 0: updates still run, and so do timers without an interval,
        // while other timers stand still.
        dt = static_cast<double>(rawDt) * timeScale_;
        // Entries added by callbacks go into the live lists, not into these copies, so they first
        // run on a later tick.
        ups = updates_;
        tms = timers_;
    }
    for (auto& u : ups) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Checked under the mutex right before each call, because an earlier callback may have
            // cancelled or paused this entry.
            if (u->cancelled || u->addedTick >= thisTick || isPausedLocked(*u)) {
                continue;
            }
        }
        u->fn(static_cast<float>(dt));
    }
    for (auto& e : tms) {
        float arg = 0.f;
        bool fire = false;
        bool last = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (e->cancelled || e->addedTick >= thisTick || isPausedLocked(*e)) {
                continue;
            }
            // Paused entries never get here, so paused time does not count towards a delay or
            // interval.
            e->elapsed += dt;
            if (e->inDelay) {
                // The first call comes when the delay ends, not one interval later. With a delay
                // of 1 and 1.2 elapsed, the callback gets 1.2 and 0.2 carries over into the first
                // interval.
                if (e->elapsed + kTimeEps >= e->delay) {
                    fire = true;
                    arg = static_cast<float>(e->elapsed);
                    e->elapsed = std::max(0.0, e->elapsed - e->delay);
                    e->inDelay = false;
                }
            } else if (e->interval <= 0.0) {
                fire = true;
                arg = static_cast<float>(e->elapsed);
                e->elapsed = 0.0;
            } else if (e->elapsed + kTimeEps >= e->interval) {
                fire = true;
                arg = static_cast<float>(e->elapsed);
                // Keeping the remainder stops the timer from drifting: with an interval of 0.5 and
                // frames of 0.3, it fires at 0.6 and keeps 0.1. The max() covers a call let
                // through early by kTimeEps, where the difference is below zero.
                e->elapsed = std::max(0.0, e->elapsed - e->interval);
                // One call per frame: a long frame does not replay a burst of missed intervals.
                if (e->elapsed > e->interval) {
                    // With an interval of 0.1 and a frame of 0.35, 0.25 would be left; it is
                    // dropped, and counting starts afresh.
                    e->elapsed = 0.0;
                }
            }
            if (fire) {
                ++e->fired;
                // With repeat 2 the third call makes fired 3, which is the last. The entry is
                // removed before its callback runs, so the callback can register the same key
                // again and has() no longer finds the old timer.
                if (e->repeat != kForever && e->fired > e->repeat) {
                    last = true;
                    e->cancelled = true;
                    timers_.erase(std::remove(timers_.begin(), timers_.end(), e), timers_.end());
                }
            }
        }
        if (fire) {
            // The local copy keeps the callable alive even when it cancels or replaces its own entry.
            std::shared_ptr<Entry> keep = e;
            keep->fn(arg);
            (void)last;
        }
    }
}

void FrameScheduler::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& e : timers_) {
        e->cancelled = true;
    }
    for (auto& u : updates_) {
        u->cancelled = true;
    }
    timers_.clear();
    updates_.clear();
    posted_.clear();
    pausedTargets_.clear();
}

float FrameScheduler::timeScale() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return timeScale_;
}

void FrameScheduler::setTimeScale(float scale) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A negative scale becomes 0, as elapsed times must not run backwards.
    timeScale_ = scale < 0.f ? 0.f : scale;
}

}  // namespace eng
