#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>

#include "net/RequestWorkerThreadParam.h"

namespace httphelper {

// The worker threads that run asynchronous sends. Threads are started as sends arrive, up to
// kMaxWorkers, and then stay for the process's life, taking the waiting sends in the order they
// were handed over: a send costs a queue entry rather than a thread start. The limit is also the
// most connections the app opens at once (every request of the app goes to a handful of hosts).
class RequestWorkerPool {
public:
    using Runner = void (*)(std::unique_ptr<RequestWorkerThreadParam>);

    static constexpr std::size_t kMaxWorkers = 8;

    // The process-wide pool; never destroyed, so that detached workers never outlive it.
    static RequestWorkerPool* sharedPool();

    // Queues `param` for `runner` on a worker; false (and `param` freed) when no worker exists and
    // none could be started, so that the send would never run.
    bool submit(std::unique_ptr<RequestWorkerThreadParam> param, Runner runner);

private:
    struct Job {
        std::unique_ptr<RequestWorkerThreadParam> param;
        Runner runner;
    };

    RequestWorkerPool() = default;
    void workerLoop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::size_t workers_ = 0;
    std::size_t idle_ = 0;
};

}  // namespace httphelper
