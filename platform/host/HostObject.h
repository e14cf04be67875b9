#pragma once

#include <memory>
#include <string>

// A reference to an object living on the host side (an activity factory's product). The back end that
// made it keeps the host object alive for as long as this reference exists: dropping the last
// shared_ptr releases it (for the JNI back end, its global reference).
class HostObject {
public:
    virtual ~HostObject() = default;
    HostObject(const HostObject&) = delete;
    HostObject& operator=(const HostObject&) = delete;

    // The host class path of the object, e.g. "com/kormo/tarvelo/ads/BannerAd".
    virtual std::string className() const = 0;

protected:
    HostObject() = default;
};

using HostObjectPtr = std::shared_ptr<HostObject>;
