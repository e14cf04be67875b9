#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/HostObject.h"
#include "host/HostValue.h"

// What a host back end (the JNI bridge on the phone, the Linux host on the desktop) offers the façade.
// Every method is looked up by class path, name and descriptor at each call; an answer of nullopt means
// the class or the method does not exist (or the call failed on the host side) and nothing happened.
// Back ends are called from any thread the library runs on.
class HostBackend {
public:
    virtual ~HostBackend() = default;

    virtual std::optional<HostValue> callStatic(const std::string& classPath, const std::string& method,
                                                const std::string& descriptor,
                                                const std::vector<HostValue>& args) = 0;

    // Calls a method of the object's own class (or one it inherits).
    virtual std::optional<HostValue> callMethod(const HostObject& object, const std::string& method,
                                                const std::string& descriptor,
                                                const std::vector<HostValue>& args) = 0;

    // Reads a packaged file through the asset manager object the host handed out (`getAssetManager`).
    // nullopt when the file cannot be read.
    virtual std::optional<std::vector<unsigned char>> readAsset(const HostObject& assetManager,
                                                                const std::string& path) = 0;
};
