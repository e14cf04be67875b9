/*
 * Keeps the language flag and the two custom addresses in one process-wide State behind a single
 * mutex. Each method takes the lock for itself, so two getters called in a row are not one
 * consistent snapshot.
 */
#include "service/ServiceEnvironment.h"

#include <mutex>

namespace {

struct State {
    std::mutex mutex;
    bool portuguese = false;
    std::string customServer;
    std::string customMMO;
};

State& state() {
    // Built on first use, which C++ makes thread-safe, so it is ready even for calls made during
    // static initialization.
    static State s;
    return s;
}

}  // namespace

bool ServiceEnvironment::isPortuguese() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().portuguese;
}

void ServiceEnvironment::setPortuguese(bool portuguese) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().portuguese = portuguese;
}

std::string ServiceEnvironment::customServerEnvironment() {
    std::lock_guard<std::mutex> lock(state().mutex);
    // The copy is made while the lock is still held, so a later set can't change what the caller
    // received.
    return state().customServer;
}

void ServiceEnvironment::setCustomServerEnvironment(const std::string& base) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().customServer = base;
}

std::string ServiceEnvironment::customMMOEnvironment() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().customMMO;
}

void ServiceEnvironment::setCustomMMOEnvironment(const std::string& base) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().customMMO = base;
}
