#pragma once

#include <functional>

namespace httphelper {

// Whether the device has a network connection, as the host platform sees it.
class ConnectionMonitor {
public:
    using Query = std::function<bool()>;

    // True when the host says so, and also when no host query is installed (the host lacks it).
    static bool isConnectionAvailable();
    // Installed by the host bridge at start-up; an empty query restores the answer true.
    static void setQuery(Query query);
};

}  // namespace httphelper
