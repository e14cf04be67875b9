#pragma once

#include <cstddef>
#include <deque>
#include <mutex>

#include "engine/Counted.h"
#include "net/DelegateMainThreadCall.h"

namespace httphelper {

// The one process-wide queue of results bound for the drawing thread. Workers only append; the
// drawing thread replays the queue once per frame. An engine object that keeps its creation
// reference for ever: it is never destroyed.
class DelegateProxy : public eng::Counted {
public:
    static constexpr const char* kLooperKey = "DelegateProxy::mainThreadLooper";

    // Created on first use; also makes sure the per-frame looper is registered with the engine.
    static DelegateProxy* sharedProxy();

    void enqueue(DelegateMainThreadCall call);
    // Forgets every queued call for that delegate (its destructor calls this).
    void dropCallsFor(const DelegateLink* link);
    // Runs the calls queued so far, in queueing order. Calls queued while it runs wait for the
    // next frame, so a callback may start or cancel requests freely.
    void mainThreadLooper(float dt);
    std::size_t pendingCount() const;

private:
    DelegateProxy() = default;
    void ensureLooperScheduled();

    mutable std::mutex mutex_;
    std::deque<DelegateMainThreadCall> queue_;
};

}  // namespace httphelper
