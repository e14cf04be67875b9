/*
 * Keeps decoded textures in a map from resolved path to Surface, so that a file is read once and
 * shared. load() does all its work in the calling thread. loadAsync() queues a job for a loader
 * thread that decodes the bitmap, and the surface is then made and added by a call posted to the
 * scheduler. mutex_ guards the map, while jobsMutex_ guards the queue and workerRunning_; the two
 * are never held together.
 */
#include "engine/render/SurfaceCache.h"

#include "engine/Files.h"
#include "engine/FrameScheduler.h"
#include "engine/Log.h"
#include "engine/Ptr.h"
#include "engine/Stage.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Surface.h"

#include <chrono>
#include <memory>
#include <vector>

namespace eng {

SurfaceCache* SurfaceCache::instance() {
    // Never destroyed: the loader thread and late releases may still reach it while the process ends.
    static SurfaceCache* cache = new SurfaceCache();
    return cache;
}

// A name that resolves to no file stays its own key, so an asynchronous request for it still goes
// through the queue and gets its callback.
std::string SurfaceCache::keyFor(const std::string& name) const {
    if (name.empty()) {
        return std::string();
    }
    const std::string full = Files::instance()->resolve(name);
    return full.empty() ? name : full;
}

Surface* SurfaceCache::load(const std::string& name) {
    return load(name, Surface::defaultFormat());
}

Surface* SurfaceCache::load(const std::string& name, PixelFormat format) {
    const std::string full = Files::instance()->resolve(name);
    if (full.empty()) {
        logf("SurfaceCache: no file %s", name.c_str());
        return nullptr;
    }
    {
        // The lock covers the lookup only; reading and decoding the file happen without it, so
        // other users of the map do not wait for the disk.
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = surfaces_.find(full);
        if (it != surfaces_.end()) {
            return it->second;
        }
    }
    Ptr<Bitmap> bitmap(Bitmap::createFromFile(full));
    if (!bitmap) {
        return nullptr;
    }
    Surface* surface = Surface::createFromBitmap(bitmap.get(), format);
    if (!surface) {
        return nullptr;
    }
    // add() takes the cache's own reference. The caller gets a plain pointer and must retain the
    // surface to keep it past a later removal.
    add(full, surface);
    return surface;
}

void SurfaceCache::loadAsync(const std::string& name, LoadCallback done) {
    loadAsync(name, std::move(done), Surface::defaultFormat());
}

void SurfaceCache::loadAsync(const std::string& name, LoadCallback done, PixelFormat format) {
    const std::string key = keyFor(name);
    if (Surface* cached = find(key)) {
        // The posted call holds its own reference, so a clear() or removeUnused() before the next
        // frame cannot free the surface it is about to hand over.
        Ptr<Surface> keep(cached);
        Stage::instance()->scheduler()->post([keep, done]() {
            if (done) {
                done(keep.get());
            }
        });
        return;
    }
    // Queueing the job and checking workerRunning_ under one lock matters: work() clears the flag
    // under the same lock and only on an empty queue, so a job is either seen by the running
    // thread or starts a new one.
    std::lock_guard<std::mutex> lock(jobsMutex_);
    jobs_.push_back(Job{key, format, std::move(done)});
    if (!workerRunning_) {
        // Detached: the thread only ever leaves work() once it has marked itself stopped under the lock, and
        // the cache outlives it (it is never destroyed), so nothing needs to join it.
        workerRunning_ = true;
        std::thread([this] { work(); }).detach();
    }
    jobsChanged_.notify_all();
}

void SurfaceCache::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(jobsMutex_);
            if (jobs_.empty()) {
                // The thread ends when there is nothing left; the next request starts a new one.
                workerRunning_ = false;
                jobsChanged_.notify_all();
                return;
            }
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Made without autorelease: the reference travels to the drawing thread with the posted call, and
        // is dropped with it even if that call never runs.
        std::shared_ptr<Bitmap> bitmap;
        auto* raw = new Bitmap();
        // On success the shared pointer takes over the one reference and releases it in its
        // deleter. On failure it is released here and bitmap stays null, but the call is still
        // posted so that the callback hears of the failure.
        if (raw->initWithFile(job.key)) {
            bitmap.reset(raw, [](Bitmap* b) { b->release(); });
        } else {
            raw->release();
        }
        const std::string key = job.key;
        const PixelFormat format = job.format;
        LoadCallback done = std::move(job.done);
        Stage::instance()->scheduler()->post([this, key, format, bitmap, done]() {
            // Looked up again because the key may have been cached since the request. Two requests
            // queued for one new file are both decoded, but the second finds the first one's
            // surface here and drops its bitmap.
            Surface* surface = find(key);
            if (!surface && bitmap) {
                surface = Surface::createFromBitmap(bitmap.get(), format);
                if (surface) {
                    add(key, surface);
                }
            }
            if (done) {
                done(surface);
            }
        });
    }
}

// True means the results are posted, not that the callbacks have run; those still need a frame.
// With zero seconds it just reports the current state.
bool SurfaceCache::waitIdle(double seconds) {
    std::unique_lock<std::mutex> lock(jobsMutex_);
    return jobsChanged_.wait_for(lock, std::chrono::duration<double>(seconds),
                                 [this] { return !workerRunning_; });
}

bool SurfaceCache::add(const std::string& key, Surface* surface) {
    if (!surface || key.empty()) {
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    // A taken key leaves the old entry alone, and the refused surface is neither retained nor
    // given the key.
    if (!surfaces_.emplace(key, surface).second) {
        return false;
    }
    surface->retain();
    surface->setKey(key);
    return true;
}

// The literal key is tried first, so surfaces added under a made-up key are found without a file
// lookup. No reference is added for the caller.
Surface* SurfaceCache::find(const std::string& keyOrName) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = surfaces_.find(keyOrName);
    if (it != surfaces_.end()) {
        return it->second;
    }
    const std::string full = Files::instance()->resolve(keyOrName);
    it = full.empty() ? surfaces_.end() : surfaces_.find(full);
    return it != surfaces_.end() ? it->second : nullptr;
}

bool SurfaceCache::remove(Surface* surface) {
    Surface* gone = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = surfaces_.begin(); it != surfaces_.end(); ++it) {
            if (it->second == surface) {
                gone = it->second;
                surfaces_.erase(it);
                break;
            }
        }
    }
    // Released after the lock is gone, because this may destroy the surface and mutex_ is not
    // recursive.
    if (gone) {
        gone->release();
    }
    return gone != nullptr;
}

bool SurfaceCache::removeKey(const std::string& keyOrName) {
    Surface* s = find(keyOrName);
    return s ? remove(s) : false;
}

size_t SurfaceCache::removeUnused() {
    std::vector<Surface*> gone;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = surfaces_.begin(); it != surfaces_.end();) {
            // One reference means the cache's own. The entry leaves the map under the lock, so
            // find() can no longer hand the surface out before it is released below.
            if (it->second->refs() == 1) {
                gone.push_back(it->second);
                it = surfaces_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (Surface* s : gone) {
        s->release();
    }
    return gone.size();
}

void SurfaceCache::clear() {
    std::map<std::string, Surface*> all;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapping empties the map in one step and lets the releases run unlocked. An asynchronous
        // load still under way adds its surface to the emptied map later.
        all.swap(surfaces_);
    }
    for (auto& entry : all) {
        entry.second->release();
    }
}

size_t SurfaceCache::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return surfaces_.size();
}

}  // namespace eng
