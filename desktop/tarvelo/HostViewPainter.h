#pragma once

#include "engine/Geometry.h"
#include "engine/Ptr.h"
#include "engine/render/Surface.h"
#include "host/desktop/DesktopHost.h"

#include <map>
#include <vector>

namespace eng {
class GraphNode;
class Renderer;
}  // namespace eng

// Draws the desktop host's device views above the stage, in window pixels: the pages of web views on the
// browser engine, and stand-ins for the others (a house ad in the banner's frame, web view frames with
// their address and load state). The nodes are rebuilt only when the host's list of shown views or a
// page's picture changes.
class HostViewPainter {
public:
    void draw(eng::Renderer& renderer, const std::vector<DesktopOverlayItem>& items);
    // The nodes drawn last; null when no view was shown.
    eng::GraphNode* root() const { return root_.get(); }

private:
    void rebuild(const std::vector<DesktopOverlayItem>& items);
    static eng::GraphNode* houseBanner(const DesktopOverlayItem& item, const eng::P2& origin,
                                       const eng::P2& corner, float sx, float sy);

    struct Picture {
        int serial = 0;
        eng::Ptr<eng::Surface> surface;
    };

    std::vector<DesktopOverlayItem> items_;
    // The decoded page pictures, by web view serial.
    std::map<int, Picture> pictures_;
    eng::Ptr<eng::GraphNode> root_;
};
