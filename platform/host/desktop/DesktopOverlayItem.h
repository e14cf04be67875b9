#pragma once

#include <memory>
#include <string>
#include <vector>

// What the window should draw for a host view that is shown: the banner rectangle or a web view frame
// with its address and load state. Positions are host pixels from the top left.
struct DesktopOverlayItem {
    std::string kind;  // "banner" or "webview"
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    std::string label;
    // The host object's serial number.
    int serial = 0;
    // A web view on the browser engine: its page's latest picture (JPEG bytes, the view's size) and a
    // number that changes with it. Null for stand-ins, and before the page's first frame.
    std::shared_ptr<const std::vector<unsigned char>> picture;
    int pictureSerial = 0;
};
