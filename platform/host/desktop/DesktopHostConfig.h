#pragma once

#include <functional>
#include <string>
#include <vector>

struct DesktopHostConfig {
    // Root of the packaged resources: the asset manager and the asset listing read below it.
    std::string resourceRoot;
    // Where setWallpaper and shareImage leave their pictures ("wallpaper.png", "shared_<n>.png").
    std::string dataDir;
    // The host log; empty: no log.
    std::string logPath;
    float density = 1.f;
    // The radio plays on the default audio output; otherwise into a clocked fake sink (headless, tests).
    bool audioOutput = false;
    // Empty: the versions the program was built with.
    std::string appVersion;
    std::string buildVersion;
    // Reads an environment variable (null: the process environment); decides whether a display exists.
    std::function<const char*(const char*)> getenv;
    // Starts a program with the given argv, without a shell (null: posix_spawnp, not waited for).
    std::function<bool(const std::vector<std::string>&)> launch;
    // The browser engine the web views run on ("chromium"); empty: drawn stand-ins only, as when the
    // browser cannot start.
    std::string webEngine;
    // The window's size in host pixels: the outside browser's page fills it.
    int windowWidth = 1024;
    int windowHeight = 768;
};
