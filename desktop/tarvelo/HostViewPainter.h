#pragma once

#include "engine/Geometry.h"
#include "engine/Ptr.h"
#include "host/desktop/DesktopHost.h"

#include <vector>

namespace eng {
class GraphNode;
class Renderer;
}  // namespace eng

// Draws the desktop host's stand-ins for its device views (a house ad in the banner's frame, web view frames
// with their address and load state) above the stage, in window pixels. The nodes are rebuilt only when the
// host's list of shown views changes.
class HostViewPainter {
public:
    void draw(eng::Renderer& renderer, const std::vector<DesktopOverlayItem>& items);
    // The nodes drawn last; null when no view was shown.
    eng::GraphNode* root() const { return root_.get(); }

private:
    void rebuild(const std::vector<DesktopOverlayItem>& items);
    static eng::GraphNode* houseBanner(const DesktopOverlayItem& item, const eng::P2& origin,
                                       const eng::P2& corner, float sx, float sy);

    std::vector<DesktopOverlayItem> items_;
    eng::Ptr<eng::GraphNode> root_;
};
