/*
 * Runs picture decodes one after another, in the order they were queued, on a detached worker
 * thread. decode() queues a job and starts the worker if none is running; work() takes jobs until
 * it finds the queue empty, then clears workerRunning_ and ends. One mutex guards the queue, the
 * running count and that flag, and it is not held during a decode, so callers can go on adding
 * jobs.
 */
#include "images/ImageDecodeQueue.h"

#include <chrono>
#include <thread>

#include "engine/FrameScheduler.h"
#include "engine/Stage.h"
#include "images/RemoteImageDecoder.h"

ImageDecodeQueue* ImageDecodeQueue::sharedQueue() {
    // Never destroyed: a worker may still be finishing while the process exits.
    static ImageDecodeQueue* queue = new ImageDecodeQueue();
    return queue;
}

void ImageDecodeQueue::decode(std::shared_ptr<const std::vector<char>> bytes, Done done) {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(Job{std::move(bytes), std::move(done)});
    // The worker clears this flag under the same lock in which it found the queue empty. A new job
    // is therefore either seen by the live worker or starts a new one, and is never left stranded.
    if (!workerRunning_) {
        workerRunning_ = true;
        std::thread([this] { work(); }).detach();
    }
}

size_t ImageDecodeQueue::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return jobs_.size() + running_;
}

bool ImageDecodeQueue::waitIdle(double seconds) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::duration<double>(seconds),
                             [this] { return jobs_.empty() && running_ == 0; });
}

void ImageDecodeQueue::work() {
    for (;;) {
        Job job;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (jobs_.empty()) {
                workerRunning_ = false;
                changed_.notify_all();
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
            // Counted in the same locked step that takes the job off the queue; otherwise waitIdle
            // could report idle in the middle of a decode.
            ++running_;
        }
        eng::Ptr<eng::Bitmap> image;
        if (job.bytes && !job.bytes->empty()) {
            image = RemoteImageDecoder::decode(reinterpret_cast<const uint8_t*>(job.bytes->data()),
                                               job.bytes->size());
        }
        Done done = std::move(job.done);
        eng::Stage::instance()->scheduler()->post([done, image]() {
            if (done) {
                done(image);
            }
        });
        {
            // Lowered only after the post, so idle means every result was handed over, not that
            // each Done has run.
            std::lock_guard<std::mutex> lock(mutex_);
            --running_;
            changed_.notify_all();
        }
    }
}
