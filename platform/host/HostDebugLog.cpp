#include "host/HostDebugLog.h"

#include "engine/Log.h"

HostDebugLog* HostDebugLog::sharedInstance() {
    static HostDebugLog* instance = new HostDebugLog();
    return instance;
}

void HostDebugLog::setSink(Sink sink) {
    std::lock_guard<std::mutex> lock(mutex_);
    sink_ = std::move(sink);
}

void HostDebugLog::write(const std::string& line) const {
    Sink sink;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        sink = sink_;
    }
    // Called outside the lock: a sink may itself log through the host.
    if (sink) {
        sink(line);
    } else {
        eng::logf("%s", line.c_str());
    }
}
