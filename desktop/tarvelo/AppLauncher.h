#pragma once

#include <string>

// What runs when the runner has set up the engine, the host and the settings. This is the one place that
// decides it: the app's own start-up sequence when the resource pack is there, else the engine demo.
class AppLauncher {
public:
    // Runs the first scene. False, with the reason in `error`, when nothing could be started.
    static bool start(std::string& error);
};
