#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/Ptr.h"
#include "engine/render/Bitmap.h"

// Decodes downloaded pictures on a thread of its own, so that a large picture never stalls a frame, and
// hands each result to the drawing thread in a posted call (the next frame's). One thread for the process,
// started by the first job and ended when the queue runs dry.
class ImageDecodeQueue {
public:
    // Drawing thread; `image` is none when the bytes are not a picture RemoteImageDecoder takes.
    using Done = std::function<void(eng::Ptr<eng::Bitmap> image)>;

    static ImageDecodeQueue* sharedQueue();

    // From any thread. The bytes are shared, not copied.
    void decode(std::shared_ptr<const std::vector<char>> bytes, Done done);
    // Jobs not yet posted back to the drawing thread.
    size_t pending() const;
    // Blocks until every job has been posted back, or `seconds` passed; true when idle (tests, benchmarks).
    bool waitIdle(double seconds);

private:
    struct Job {
        std::shared_ptr<const std::vector<char>> bytes;
        Done done;
    };
    void work();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    size_t running_ = 0;
    bool workerRunning_ = false;
};
