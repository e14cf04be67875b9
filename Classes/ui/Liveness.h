#pragma once

#include <memory>

// Lets a holder of a plain pointer tell whether the object behind it still exists. The object keeps a
// Liveness member; the holder keeps a watch() taken while the object was alive. Copies get their own token.
class Liveness {
public:
    Liveness() : _token(std::make_shared<char>(0)) {}
    Liveness(const Liveness&) : Liveness() {}
    Liveness& operator=(const Liveness&) { return *this; }

    std::weak_ptr<char> watch() const { return _token; }

private:
    std::shared_ptr<char> _token;
};

// A non-owning pointer that reads as null once its object has been destroyed.
template <typename T>
class WatchedPtr {
public:
    WatchedPtr() = default;
    WatchedPtr(T* object, const Liveness* liveness)
        : _object(object), _alive(liveness != nullptr ? liveness->watch() : std::weak_ptr<char>()) {}

    T* get() const { return _alive.expired() ? nullptr : _object; }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = WatchedPtr(); }

private:
    T* _object = nullptr;
    std::weak_ptr<char> _alive;
};
