#include "net/RequestWorkerPool.h"

#include <system_error>
#include <thread>
#include <utility>

namespace httphelper {

RequestWorkerPool* RequestWorkerPool::sharedPool() {
    static RequestWorkerPool* const pool = new RequestWorkerPool();
    return pool;
}

bool RequestWorkerPool::submit(std::unique_ptr<RequestWorkerThreadParam> param, Runner runner) {
    std::unique_lock<std::mutex> lock(mutex_);
    // A waiting job for every idle worker: a new thread only when all of them are taken.
    const bool wantsWorker = idle_ <= jobs_.size() && workers_ < kMaxWorkers;
    if (wantsWorker) {
        try {
            std::thread worker([this] { workerLoop(); });
            worker.detach();
            ++workers_;
        } catch (const std::system_error&) {
            if (workers_ == 0) {
                return false;
            }
            // The workers already running take the job in turn.
        }
    }
    jobs_.push_back(Job{std::move(param), runner});
    lock.unlock();
    wake_.notify_one();
    return true;
}

void RequestWorkerPool::workerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        ++idle_;
        wake_.wait(lock, [this] { return !jobs_.empty(); });
        --idle_;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job.runner(std::move(job.param));
        lock.lock();
    }
}

}  // namespace httphelper
