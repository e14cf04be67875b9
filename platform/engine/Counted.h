#pragma once

#include <atomic>
#include <utility>

namespace eng {

// Base of every engine object: intrusive, thread-safe reference count. A new object starts with one
// reference owned by its creator; create() functions hand that reference to the release pool.
class Counted {
public:
    Counted() = default;
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    virtual ~Counted();

    void retain();
    // Frees the object when the count reaches zero.
    void release();
    // Hands one reference to the calling thread's release pool, dropped when the pool drains.
    Counted* autorelease();
    unsigned refs() const { return refs_.load(std::memory_order_acquire); }

private:
    std::atomic<unsigned> refs_{1};
};

// Two-phase construction: new T, T::init(args...), then autorelease. Returns nullptr when init fails.
template <class T, class... Args>
T* make(Args&&... args) {
    T* obj = new T();
    if (!obj->init(std::forward<Args>(args)...)) {
        delete obj;
        return nullptr;
    }
    obj->autorelease();
    return obj;
}

// Member callbacks on engine objects, for target + selector style registrations.
using Handler = void (Counted::*)(Counted* sender);
using TickHandler = void (Counted::*)(float dt);

}  // namespace eng
