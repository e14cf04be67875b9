#pragma once

#include <string>

// What the window should draw for a host view that is shown: the banner rectangle or a web view frame
// with its address and load state. Positions are host pixels from the top left.
struct DesktopOverlayItem {
    std::string kind;  // "banner" or "webview"
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string label;
};
