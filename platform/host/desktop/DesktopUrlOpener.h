#pragma once

#include <functional>
#include <string>
#include <vector>

class HostLog;

// Opens the addresses the library asks for with xdg-open, when there is a display to show them on. An
// address that expects the registration's return (RegistrationReturn) goes to the host's own outside
// page instead, when one can be shown: a browser started by xdg-open cannot bring that return back.
// What happened is a note in the host log.
class DesktopUrlOpener {
public:
    using Getenv = std::function<const char*(const char*)>;
    using Launch = std::function<bool(const std::vector<std::string>&)>;

    // `getenv` tells whether a display exists; `launch` starts the opener.
    DesktopUrlOpener(Getenv getenv, Launch launch, HostLog& log);

    void open(const std::string& url);

    // Shows an address on the host's outside page; false when it cannot.
    using ShowOutside = std::function<bool(const std::string&)>;
    void setOutsidePage(ShowOutside show) { showOutside_ = std::move(show); }

    // Starts argv[0], looked up in the PATH, without a shell and without waiting for it.
    static bool launchDetached(const std::vector<std::string>& argv);

private:
    Getenv getenv_;
    Launch launch_;
    HostLog& log_;
    ShowOutside showOutside_;
};
