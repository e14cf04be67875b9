/*
 * Counts references atomically and deletes the object on its last release.
 */
#include "engine/Counted.h"

#include "engine/ReleasePool.h"

#include <cassert>

namespace eng {

Counted::~Counted() = default;

void Counted::retain() {
    refs_.fetch_add(1, std::memory_order_relaxed);
}

void Counted::release() {
    // fetch_sub returns the old count, so 1 means this call dropped the last reference.
    unsigned before = refs_.fetch_sub(1, std::memory_order_acq_rel);
    assert(before > 0 && "release() on an object without references");
    if (before == 1) {
        delete this;
    }
}

Counted* Counted::autorelease() {
    ReleasePool::current().add(this);
    return this;
}

}  // namespace eng
