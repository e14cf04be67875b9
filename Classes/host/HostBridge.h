#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/HostBackend.h"
#include "host/HostDebugLog.h"
#include "host/HostObject.h"
#include "host/HostValue.h"

// The one way the library calls its host. Calls name the host class path, the method and its descriptor;
// the back end looks the method up at every call. A call that cannot be made (no back end, a missing
// class or method, arguments that do not fit the descriptor) does nothing, answers nullopt and leaves one
// line in the debug log. Thread-safe.
class HostBridge {
public:
    using LogSink = HostDebugLog::Sink;

    static HostBridge* sharedInstance();

    // Replaces the back end (null: every call is missing) and forgets the shared host objects.
    void setBackend(std::shared_ptr<HostBackend> backend);
    std::shared_ptr<HostBackend> backend() const;

    // Where the "not implemented" lines go; the default is the engine's debug log. The sink is the
    // shared HostDebugLog's, so the callbacks' own notes go there too.
    void setDebugLog(LogSink sink);
    void log(const std::string& line) const;

    std::optional<HostValue> callStatic(const std::string& classPath, const std::string& method,
                                        const std::string& descriptor,
                                        const std::vector<HostValue>& args = {});
    // A null object makes the call missing.
    std::optional<HostValue> call(const HostObjectPtr& object, const std::string& method,
                                  const std::string& descriptor, const std::vector<HostValue>& args = {});

    // The activity's process-wide object from the static factory `factory` (getAndroidUtils,
    // getCompassReader, ...), obtained once and held until the back end changes. Null when the host
    // has none; asking again retries.
    HostObjectPtr sharedObject(const std::string& factory, const std::string& descriptor);

    std::optional<std::vector<unsigned char>> readAsset(const HostObjectPtr& assetManager,
                                                        const std::string& path);

private:
    HostBridge() = default;
    void logMissing(const std::string& owner, const std::string& method, const std::string& why) const;

    mutable std::mutex _mutex;
    std::shared_ptr<HostBackend> _backend;
    std::map<std::string, HostObjectPtr> _shared;
};
