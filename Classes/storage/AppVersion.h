#pragma once

#include <functional>
#include <string>

// Throws away server-supplied data that a new version may read differently (the message whitelist
// and the catalogue) when the installed version differs from the one of the previous start.
class AppVersion {
public:
    static constexpr const char* kLatestVersionDefaultsKey = "latest version";

    // The host bridge sets where the application and build versions come from.
    static void setVersionProviders(std::function<std::string()> appVersion,
                                    std::function<std::string()> buildVersion);
    static std::string getAppVersion();
    static std::string getBuildVersion();
    // Application version, "_", build version.
    static std::string versionKey();

    // Called once at start-up; true when the version changed since the previous start.
    static bool handleVersionChange();
};
