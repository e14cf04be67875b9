#pragma once

#include <string>
#include <vector>

// The runner's command line. Paths are kept as given; empty ones get their defaults at start-up.
struct RunnerOptions {
    bool headless = false;
    int windowWidth = 1365;
    int windowHeight = 768;
    std::string dataDir;
    std::string resourcesDir;
    std::string settingsFile;
    std::string language = "es";
    std::string scriptFile;
    std::string hostLogFile;
    std::string documentPath;
    // The browser engine of the host's web views; "none": drawn stand-ins.
    std::string webEngine = "chromium";
    // Screens opened by identifier once the home has started its session, in order.
    std::vector<std::string> openScreens;
    // Seconds any HTTP transfer may take at most, stalled or trickling (0: each keeps its own limits).
    long requestLimit = 0;
    bool help = false;

    // Reads the arguments after the program name. False, with the reason in `error`, for an unknown
    // option, a missing or malformed value or a combination that cannot run.
    static bool parse(const std::vector<std::string>& args, RunnerOptions& out, std::string& error);
    static std::string usage();
    // The screen identifiers, comma-separated, for messages.
    static std::string screenNames();
};
