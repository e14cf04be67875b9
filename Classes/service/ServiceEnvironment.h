#pragma once

#include <string>

// The run-time inputs that pick the service's addresses: the interface language (Portuguese selects
// the Brazilian deployment) and the custom environments typed on the developer panel. Set by the
// localization and the developer panel; every method is thread-safe.
class ServiceEnvironment {
public:
    static bool isPortuguese();
    static void setPortuguese(bool portuguese);
    // Empty means none; a custom server takes precedence over the language choice.
    static std::string customServerEnvironment();
    static void setCustomServerEnvironment(const std::string& base);
    static std::string customMMOEnvironment();
    static void setCustomMMOEnvironment(const std::string& base);
};
