#pragma once

#include <cstddef>

// What `settle` waits for: transfers still running on their worker threads, finished results queued
// for the drawing thread, downloaded pictures still decoding and synchronisation file steps still running
// (between a synchronisation's requests no transfer may be in flight).
class RequestActivity {
public:
    static long inFlight();
    static std::size_t queuedResults();
    // The in-flight count is read before the queue: a worker queues its last result before it stops
    // counting, so the two are never both seen empty while a result is on its way.
    static bool busy();
};
