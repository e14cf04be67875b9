/*
 * Keeps one process-wide set of the user names with a run in progress, guarded by a mutex:
 * acquiring a lease inserts the name and destroying it erases the name.
 */
#include "sync/SyncRunLease.h"

#include <mutex>
#include <set>

namespace {

std::mutex& leasesMutex() {
    static std::mutex mutex;
    return mutex;
}

std::set<std::string>& heldLeases() {
    static std::set<std::string> held;
    return held;
}

}  // namespace

std::shared_ptr<SyncRunLease> SyncRunLease::acquire(const std::string& username) {
    std::lock_guard<std::mutex> lock(leasesMutex());
    // insert reports whether the name was new, so the test and the claim are one step under the
    // lock.
    if (!heldLeases().insert(username).second) {
        return nullptr;
    }
    return std::shared_ptr<SyncRunLease>(new SyncRunLease(username));
}

bool SyncRunLease::isHeld(const std::string& username) {
    std::lock_guard<std::mutex> lock(leasesMutex());
    return heldLeases().count(username) != 0;
}

SyncRunLease::~SyncRunLease() {
    std::lock_guard<std::mutex> lock(leasesMutex());
    heldLeases().erase(username_);
}
