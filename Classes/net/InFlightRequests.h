#pragma once

#include <atomic>

namespace httphelper {

// How many asynchronous sends are still on their way: counted from the moment `sendAsync` hands a
// request to its worker until the worker has delivered (or queued) its last result. Together with the
// drawing thread's result queue it tells whether any network work is left. Any thread.
class InFlightRequests {
public:
    static void started();
    static void finished();
    static long count();

private:
    static std::atomic<long>& counter();
};

}  // namespace httphelper
