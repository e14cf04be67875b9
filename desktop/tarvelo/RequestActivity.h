#pragma once

#include <cstddef>

// What `settle` waits for. The HTTP layer can tell how many finished results are queued for the drawing
// thread; it keeps no count of transfers still running on their worker threads, so a request between
// its will-send and its result is not seen here.
class RequestActivity {
public:
    static std::size_t queuedResults();
    static bool busy() { return queuedResults() > 0; }
};
