#pragma once

#include <memory>

class CompassReaderDelegate;
class CompassReaderImpl;

// Headings from the host's compass for one delegate (not owned). While a reader lives it holds the
// process-wide compass listener slot.
class CompassReader {
public:
    explicit CompassReader(CompassReaderDelegate* delegate);
    ~CompassReader();

    // False when the host has no compass or lacks the query.
    static bool isAvailable();
    // False without a host compass object or when the host cannot start it.
    bool startCompassUpdate();
    void stopCompassUpdate();

private:
    std::unique_ptr<CompassReaderImpl> impl_;
};
