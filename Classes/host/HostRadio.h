#pragma once

#include <string>

// The host's stream player (the activity's process-wide getRadioPlayer object). Player events come back
// through the radio listener slot of HostCallbacks.
class HostRadio {
public:
    // False when the host has no player or cannot play.
    static bool play(const std::string& streamURL);
    static bool stop();
};
