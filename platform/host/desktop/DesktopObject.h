#pragma once

#include <string>

#include "host/HostObject.h"

// An object of the desktop host: an activity factory's product with the state its stand-in keeps.
// Which fields matter depends on the class (keyboard field, banner, web view, ...). The state is read
// and written under the DesktopHost's lock only.
class DesktopObject : public HostObject {
public:
    DesktopObject(std::string classPath, int serial) : _classPath(std::move(classPath)), _serial(serial) {}

    std::string className() const override { return _classPath; }
    int serial() const { return _serial; }

    bool removed = false;
    // Keyboard field.
    int keyboardId = -1;
    bool active = false;
    std::string text;
    // Banner and web views.
    std::string placement;
    bool visible = false;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool loadRequested = false;
    std::string url;
    bool scroll = true;
    // "idle", "loading", "loaded" or "failed".
    std::string loadState = "idle";
    // Game views: "", "started", "paused", "finished".
    std::string gameState;

private:
    std::string _classPath;
    int _serial;
};
