/*
 * Answers through one process-wide callback, which a mutex lets one thread replace while others
 * ask.
 */
#include "net/ConnectionMonitor.h"

#include <mutex>

namespace httphelper {

namespace {

std::mutex& queryMutex() {
    static std::mutex mutex;
    return mutex;
}

ConnectionMonitor::Query& installedQuery() {
    static ConnectionMonitor::Query query;
    return query;
}

}  // namespace

bool ConnectionMonitor::isConnectionAvailable() {
    Query query;
    {
        std::lock_guard<std::mutex> lock(queryMutex());
        // Copied so that the query runs outside the lock; one that called setQuery would otherwise
        // deadlock.
        query = installedQuery();
    }
    return query ? query() : true;
}

void ConnectionMonitor::setQuery(Query query) {
    std::lock_guard<std::mutex> lock(queryMutex());
    installedQuery() = std::move(query);
}

}  // namespace httphelper
