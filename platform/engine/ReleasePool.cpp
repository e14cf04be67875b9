/*
 * Collects references per thread and gives each back with one release() on drain. An object added
 * twice is released twice.
 */
#include "engine/ReleasePool.h"

#include "engine/Counted.h"

#include <algorithm>

namespace eng {

ReleasePool& ReleasePool::current() {
    thread_local ReleasePool pool;
    return pool;
}

ReleasePool::~ReleasePool() {
    drain();
}

void ReleasePool::add(Counted* obj) {
    if (obj) {
        objects_.push_back(obj);
    }
}

void ReleasePool::drain() {
    while (!objects_.empty()) {
        std::vector<Counted*> batch;
        // Releasing may run destructors that add to the pool, so the loop walks a detached batch.
        batch.swap(objects_);
        for (Counted* obj : batch) {
            obj->release();
        }
    }
}

bool ReleasePool::contains(const Counted* obj) const {
    return std::find(objects_.begin(), objects_.end(), obj) != objects_.end();
}

}  // namespace eng
