#pragma once

#include <functional>
#include <mutex>
#include <string>

// Where the host's own notes go: calls that could not be made, callbacks dropped before a frame loop
// exists. The façade and the callbacks share this one sink, so redirecting it catches the lines of both.
// Thread-safe.
class HostDebugLog {
public:
    using Sink = std::function<void(const std::string&)>;

    static HostDebugLog* sharedInstance();

    // Null restores the default, the engine's debug log.
    void setSink(Sink sink);
    void write(const std::string& line) const;

private:
    HostDebugLog() = default;

    mutable std::mutex mutex_;
    Sink sink_;
};
