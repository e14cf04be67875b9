/*
 * Carries calls to the host through a replaceable back end and caches the activity's shared
 * objects. A call is first checked against its descriptor, then run on a snapshot of the back end,
 * and a failure is logged. The mutex guards the back end pointer and the cache, and is not held
 * while the host runs, so a host method may call back into the bridge.
 */
#include "host/HostBridge.h"

#include "host/HostClasses.h"
#include "host/HostSignature.h"

HostBridge* HostBridge::sharedInstance() {
    static HostBridge* instance = new HostBridge();
    return instance;
}

// Must not be called with _mutex held, since it is not recursive.
void HostBridge::setBackend(std::shared_ptr<HostBackend> backend) {
    std::map<std::string, HostObjectPtr> dropped;
    std::shared_ptr<HostBackend> old;
    {
        // Cache and back end change under one lock, so no other thread can find an old object
        // beside the new back end. The explicit clear below matters because old is declared after
        // dropped and would otherwise be destroyed first.
        std::lock_guard<std::mutex> lock(_mutex);
        dropped.swap(_shared);
        old = std::move(_backend);
        _backend = std::move(backend);
    }
    // The shared objects go before their back end, outside the lock: releasing them may call the host.
    dropped.clear();
}

// Returns a copy of the pointer, which keeps the back end alive for a call in progress even if
// setBackend replaces it meanwhile.
std::shared_ptr<HostBackend> HostBridge::backend() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _backend;
}

void HostBridge::setDebugLog(LogSink sink) {
    HostDebugLog::sharedInstance()->setSink(std::move(sink));
}

void HostBridge::log(const std::string& line) const {
    HostDebugLog::sharedInstance()->write(line);
}

// With the reason "no host", a method m of class C gives "C.m not implemented (no host)"; an empty
// reason leaves out the brackets.
void HostBridge::logMissing(const std::string& owner, const std::string& method,
                            const std::string& why) const {
    log(owner + "." + method + " not implemented" + (why.empty() ? "" : " (" + why + ")"));
}

std::optional<HostValue> HostBridge::callStatic(const std::string& classPath, const std::string& method,
                                                const std::string& descriptor,
                                                const std::vector<HostValue>& args) {
    // Checked before the back end is looked at, so a wrong argument list is reported even when
    // there is no host.
    if (!HostSignature::parse(descriptor).accepts(args)) {
        logMissing(classPath, method, "arguments do not fit " + descriptor);
        return std::nullopt;
    }
    std::shared_ptr<HostBackend> b = backend();
    std::optional<HostValue> result = b ? b->callStatic(classPath, method, descriptor, args) : std::nullopt;
    if (!result) {
        logMissing(classPath, method, b ? "" : "no host");
    }
    return result;
}

std::optional<HostValue> HostBridge::call(const HostObjectPtr& object, const std::string& method,
                                          const std::string& descriptor, const std::vector<HostValue>& args) {
    // The owner name exists only for the log, so a null object needs a substitute text before
    // className can be asked.
    const std::string owner = object ? object->className() : std::string("(no host object)");
    if (!object) {
        logMissing(owner, method, "");
        return std::nullopt;
    }
    if (!HostSignature::parse(descriptor).accepts(args)) {
        logMissing(owner, method, "arguments do not fit " + descriptor);
        return std::nullopt;
    }
    std::shared_ptr<HostBackend> b = backend();
    std::optional<HostValue> result = b ? b->callMethod(*object, method, descriptor, args) : std::nullopt;
    if (!result) {
        logMissing(owner, method, b ? "" : "no host");
    }
    return result;
}

HostObjectPtr HostBridge::sharedObject(const std::string& factory, const std::string& descriptor) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        auto it = _shared.find(factory);
        if (it != _shared.end()) {
            return it->second;
        }
    }
    // Taken before the factory runs. Read afterwards, it could already be the new back end, and
    // the comparison below would miss the change.
    std::shared_ptr<HostBackend> before = backend();
    std::optional<HostValue> result = callStatic(HostClasses::kActivity, factory, descriptor);
    HostObjectPtr object = result ? result->asObject() : nullptr;
    if (!object) {
        return nullptr;
    }
    // Declared after object, so the lock is released first at return; an object that lost the race
    // is then let go outside the lock.
    std::lock_guard<std::mutex> lock(_mutex);
    if (_backend != before) {
        return object;  // the back end changed meanwhile: do not cache an object of the old one
    }
    // Another thread may have asked at the same time: the first stored object wins.
    return _shared.emplace(factory, object).first->second;
}

std::optional<std::vector<unsigned char>> HostBridge::readAsset(const HostObjectPtr& assetManager,
                                                                const std::string& path) {
    std::shared_ptr<HostBackend> b = backend();
    if (!b || !assetManager) {
        return std::nullopt;
    }
    return b->readAsset(*assetManager, path);
}
