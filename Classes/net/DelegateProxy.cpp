#include "net/DelegateProxy.h"

#include <algorithm>

#include "engine/FrameScheduler.h"
#include "engine/Stage.h"

namespace httphelper {

DelegateProxy* DelegateProxy::sharedProxy() {
    static DelegateProxy* const proxy = new DelegateProxy();
    proxy->ensureLooperScheduled();
    return proxy;
}

void DelegateProxy::ensureLooperScheduled() {
    // The stage forgets its timers when it restarts, so the looper is put back whenever it is gone.
    eng::FrameScheduler* scheduler = eng::Stage::instance()->scheduler();
    if (!scheduler->has(this, kLooperKey)) {
        scheduler->every(
            this, [this](float dt) { mainThreadLooper(dt); }, kLooperKey, 0.f);
    }
}

void DelegateProxy::enqueue(DelegateMainThreadCall call) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(std::move(call));
    }
    ensureLooperScheduled();
}

void DelegateProxy::dropCallsFor(const DelegateLink* link) {
    std::deque<DelegateMainThreadCall> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto keep =
            std::stable_partition(queue_.begin(), queue_.end(),
                                  [link](const DelegateMainThreadCall& c) { return c.link.get() != link; });
        std::move(keep, queue_.end(), std::back_inserter(dropped));
        queue_.erase(keep, queue_.end());
    }
    // `dropped` (and the request copies it holds) is freed here, outside the lock.
}

void DelegateProxy::mainThreadLooper(float /*dt*/) {
    std::deque<DelegateMainThreadCall> calls;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls.swap(queue_);
    }
    for (DelegateMainThreadCall& call : calls) {
        // A callback that ran earlier in this loop may have destroyed a delegate.
        if (!call.link || !call.link->alive) {
            continue;
        }
        call.link->delegate->replayMainThreadCall(call);
    }
}

std::size_t DelegateProxy::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

}  // namespace httphelper
