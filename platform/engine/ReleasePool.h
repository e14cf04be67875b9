#pragma once

#include <cstddef>
#include <vector>

namespace eng {

class Counted;

// Holds autoreleased references until drain(). Each thread has its own pool: the drawing thread's pool is
// drained by the stage after every frame; a worker thread's pool drains when the thread ends or when the
// worker calls drain() itself, so objects made off the drawing thread are never freed under its feet.
class ReleasePool {
public:
    static ReleasePool& current();

    ReleasePool() = default;
    ReleasePool(const ReleasePool&) = delete;
    ReleasePool& operator=(const ReleasePool&) = delete;
    ~ReleasePool();

    void add(Counted* obj);
    // Releases every held reference; objects autoreleased while draining are released in the same call.
    void drain();
    size_t size() const { return objects_.size(); }
    bool contains(const Counted* obj) const;

private:
    std::vector<Counted*> objects_;
};

}  // namespace eng
