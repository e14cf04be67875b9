#pragma once

#include <functional>
#include <string>
#include <vector>

class HostLog;

// Opens the addresses the library asks for with xdg-open, when there is a display to show them on.
// What happened is a note in the host log.
class DesktopUrlOpener {
public:
    using Getenv = std::function<const char*(const char*)>;
    using Launch = std::function<bool(const std::vector<std::string>&)>;

    // `getenv` tells whether a display exists; `launch` starts the opener.
    DesktopUrlOpener(Getenv getenv, Launch launch, HostLog& log);

    void open(const std::string& url);

    // Starts argv[0], looked up in the PATH, without a shell and without waiting for it.
    static bool launchDetached(const std::vector<std::string>& argv);

private:
    Getenv getenv_;
    Launch launch_;
    HostLog& log_;
};
