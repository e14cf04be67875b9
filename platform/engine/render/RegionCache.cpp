/*
 * Keeps named sprite frames in a map guarded by a mutex, with one reference per entry taken and
 * dropped by hand. Frames leaving the map are picked out under the lock and released after it, so
 * a destructor started by such a release does not run while mutex_ is held.
 */
#include "engine/render/RegionCache.h"

#include "engine/render/ImageRegion.h"

#include <vector>

namespace eng {

RegionCache* RegionCache::instance() {
    static RegionCache* cache = new RegionCache();
    return cache;
}

bool RegionCache::add(const std::string& name, ImageRegion* region) {
    if (!region || name.empty()) {
        return false;
    }
    // Taken before the old entry is released, so adding the same region again under its name
    // cannot free it in between.
    region->retain();
    ImageRegion* old = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = regions_.find(name);
        if (it != regions_.end()) {
            old = it->second;
            it->second = region;
        } else {
            regions_.emplace(name, region);
        }
    }
    if (old) {
        old->release();
    }
    return true;
}

ImageRegion* RegionCache::find(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = regions_.find(name);
    // The pointer is borrowed; a caller that keeps it past a later removal must retain it.
    return it != regions_.end() ? it->second : nullptr;
}

bool RegionCache::remove(const std::string& name) {
    ImageRegion* old = nullptr;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = regions_.find(name);
        if (it == regions_.end()) {
            return false;
        }
        old = it->second;
        regions_.erase(it);
    }
    old->release();
    return true;
}

size_t RegionCache::removeUnused() {
    std::vector<ImageRegion*> gone;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = regions_.begin(); it != regions_.end();) {
            // A count of one means that only the cache holds the region.
            if (it->second->refs() == 1) {
                gone.push_back(it->second);
                it = regions_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (ImageRegion* r : gone) {
        r->release();
    }
    return gone.size();
}

void RegionCache::clear() {
    std::map<std::string, ImageRegion*> all;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        all.swap(regions_);
    }
    for (auto& e : all) {
        e.second->release();
    }
}

size_t RegionCache::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return regions_.size();
}

}  // namespace eng
