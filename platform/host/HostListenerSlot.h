#pragma once

#include <mutex>

// One process-wide listener slot. The listener is not owned. Setting overwrites; clearing with a
// listener empties the slot only when that listener is the registered one, so an old owner going away
// cannot unregister its successor.
template <typename Listener>
class HostListenerSlot {
public:
    void set(Listener* listener) {
        std::lock_guard<std::mutex> lock(_mutex);
        _listener = listener;
    }
    void clear(Listener* listener) {
        std::lock_guard<std::mutex> lock(_mutex);
        if (_listener == listener) {
            _listener = nullptr;
        }
    }
    void reset() { set(nullptr); }
    Listener* get() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _listener;
    }

private:
    mutable std::mutex _mutex;
    Listener* _listener = nullptr;
};
