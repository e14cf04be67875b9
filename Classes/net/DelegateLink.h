#pragma once

#include <atomic>

namespace httphelper {

struct DelegateMainThreadCall;

// What the drawing thread replays a queued call on. The delegate implements it and turns the call into
// its own callback, so that the queue needs to know no more of the delegate than this.
class DelegateCallReceiver {
public:
    virtual ~DelegateCallReceiver() = default;
    virtual void replayMainThreadCall(const DelegateMainThreadCall& call) = 0;
};

// Shared between a drawing-thread delegate and every call queued for it, so that a call whose
// delegate has been destroyed is dropped instead of reaching freed memory. Only the delegate's
// destructor clears `alive`.
struct DelegateLink {
    explicit DelegateLink(DelegateCallReceiver* owner) : delegate(owner) {}
    DelegateCallReceiver* const delegate;
    std::atomic<bool> alive{true};
};

}  // namespace httphelper
