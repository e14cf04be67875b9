/*
 * Decides where an address the library wants opened should go, and logs the decision. open() tries
 * the host's outside page first, then requires a display, then refuses what xdg-open could
 * misread, and only then launches. The environment and the launcher are injected, and
 * launchDetached() is a launcher of the matching form.
 */
#include "host/desktop/DesktopUrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "host/HostClasses.h"
#include "host/desktop/HostLog.h"
#include "host/desktop/RegistrationReturn.h"

extern char** environ;

DesktopUrlOpener::DesktopUrlOpener(Getenv getenv, Launch launch, HostLog& log)
    : getenv_(std::move(getenv)), launch_(std::move(launch)), log_(log) {}

void DesktopUrlOpener::open(const std::string& url) {
    // Comes before the display check, so the outside page works without a display too. If it
    // returns false, the address goes on to xdg-open.
    if (showOutside_ && RegistrationReturn::asksForReturn(url) && showOutside_(url)) {
        log_.note(HostClasses::kActivity, "openURL", "shown on the host's outside page",
                  HostLog::list({url}));
        return;
    }
    const char* x11 = getenv_("DISPLAY");
    const char* wayland = getenv_("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    const bool display = (x11 && *x11) || (wayland && *wayland);
    if (!display) {
        log_.note(HostClasses::kActivity, "openURL", "no display: not opened", HostLog::list({url}));
        return;
    }
    // A leading '-' would reach xdg-open as an option, not as an address.
    if (url.empty() || url[0] == '-') {
        log_.note(HostClasses::kActivity, "openURL", "refused", HostLog::list({url}));
        return;
    }
    const bool started = launch_({"xdg-open", url});
    log_.note(HostClasses::kActivity, "openURL", started ? "xdg-open started" : "xdg-open could not start",
              HostLog::list({url}));
}

// Needs at least one entry. True means the program was started, not that it succeeded; its exit
// status is dropped.
bool DesktopUrlOpener::launchDetached(const std::vector<std::string>& argv) {
    std::vector<char*> cargv;
    for (const std::string& a : argv) {
        cargv.push_back(const_cast<char*>(a.c_str()));
    }
    cargv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, cargv[0], nullptr, nullptr, cargv.data(), environ) != 0) {
        return false;
    }
    // Reaped in the background so that the opener never lingers as a zombie.
    std::thread([pid]() {
        int status = 0;
        // Only an interrupted wait is repeated; any other error ends the thread.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}
