#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

class DesktopStandIns;
class HostLog;

// The host's callbacks as the window or a scenario makes them: each is written to the host log, updates
// the stand-in it concerns and goes to HostCallbacks. The stand-ins are read and changed under the
// DesktopHost's lock, which is let go before the library is called back, since a listener may call the
// host in turn.
class DesktopInjector {
public:
    DesktopInjector(std::recursive_mutex& lock, DesktopStandIns& standIns, HostLog& log);

    // See DesktopHost::inject, typeText, setText and keyboardDone.
    bool inject(const std::string& callback, const std::vector<std::string>& args, std::string* error);
    bool typeText(const std::string& text);
    bool setText(const std::string& text);
    bool keyboardDone();

private:
    // The shown field's text becomes next(text), reported to the library and undone when it refuses.
    bool changeShownText(const std::function<std::string(const std::string&)>& next);

    std::recursive_mutex& lock_;
    DesktopStandIns& standIns_;
    HostLog& log_;
};
