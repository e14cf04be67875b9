#pragma once

#include "engine/render/PixelFormat.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace eng {

class Surface;

// The shared texture cache, keyed by the full path the file lookup gives. The cache holds one reference to
// each surface; anything else that retains one (sprites, or the program pinning it) keeps it alive across
// removeUnused(). The first load of a key decides its format. Use on the drawing thread.
class SurfaceCache {
public:
    using LoadCallback = std::function<void(Surface* surface)>;

    static SurfaceCache* instance();

    // Loads synchronously, or returns the cached surface; nullptr when the file cannot be found or decoded.
    Surface* load(const std::string& name);
    Surface* load(const std::string& name, PixelFormat format);
    // Decodes on the loader thread and calls `done` on the drawing thread during a later frame, with the
    // surface, or with nullptr when the file cannot be loaded. A cached key is handed over the same way.
    void loadAsync(const std::string& name, LoadCallback done);
    void loadAsync(const std::string& name, LoadCallback done, PixelFormat format);

    // Adds a surface made elsewhere under `key`; false when the key is taken or the surface is null.
    bool add(const std::string& key, Surface* surface);
    // The surface cached for a key or a name that resolves to one.
    Surface* find(const std::string& keyOrName) const;
    // Drops the cache's reference; holders keep the surface alive. False when it was not cached.
    bool remove(Surface* surface);
    bool removeKey(const std::string& keyOrName);
    // Drops every surface that only the cache holds; returns how many went.
    size_t removeUnused();
    void clear();
    size_t size() const;

    // Blocks until every queued decode has been posted to the drawing thread and the loader has stopped,
    // or `seconds` passed; true when the loader is idle. For tests and shutdown.
    bool waitIdle(double seconds);

private:
    SurfaceCache() = default;
    struct Job {
        std::string key;
        PixelFormat format;
        LoadCallback done;
    };
    std::string keyFor(const std::string& name) const;
    void work();

    mutable std::mutex mutex_;
    std::map<std::string, Surface*> surfaces_;

    std::mutex jobsMutex_;
    std::condition_variable jobsChanged_;
    std::deque<Job> jobs_;
    bool workerRunning_ = false;
};

}  // namespace eng
