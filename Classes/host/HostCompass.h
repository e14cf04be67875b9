#pragma once

// The host's compass (the activity's process-wide getCompassReader object). Headings come back through
// the compass listener slot of HostCallbacks.
class HostCompass {
public:
    static bool isAvailable();
    // False without a host compass object or when the host cannot start it.
    static bool start();
    static void stop();
};
