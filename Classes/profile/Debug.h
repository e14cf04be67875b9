#pragma once

#include <string>

// What the developer panel sets, for the run only (every start begins with none of it): the custom
// service and online-world environments, read by the service client and the online world, and the
// minigames' remote mode. The development addresses themselves are deployment settings.
class Debug {
public:
    static std::string getCustomServerEnvironment();
    // Setting or clearing also empties the catalogue, which came from the other server.
    static void setCustomServerEnvironment(const std::string& base);
    static std::string getCustomMMOEnvironment();
    static void setCustomMMOEnvironment(const std::string& base);
    static bool getMinigamesIsDebugMode();
    static void setMinigamesIsDebugMode(bool on);

    // The development service and online world ("devServerEnvironment", "devMMOEnvironment").
    static std::string kDevlopServerEnvironment();
    static std::string kDevlopMMOEnvironment();
};
