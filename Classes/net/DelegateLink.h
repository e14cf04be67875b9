#pragma once

#include <atomic>

namespace httphelper {

class MainThreadRequestAsyncDelegate;

// Shared between a drawing-thread delegate and every call queued for it, so that a call whose
// delegate has been destroyed is dropped instead of reaching freed memory. Only the delegate's
// destructor clears `alive`.
struct DelegateLink {
    explicit DelegateLink(MainThreadRequestAsyncDelegate* owner) : delegate(owner) {}
    MainThreadRequestAsyncDelegate* const delegate;
    std::atomic<bool> alive{true};
};

}  // namespace httphelper
