#pragma once

namespace eng {
class GraphNode;
}
class BackKeyListener;

// The app-frame services that live above any one screen, as the screens of this folder reach them: the
// overlay node drawn over every scene, the back-key stack and the radio panel's visibility.
class FrameServices {
public:
    // The overlay (the stage's notification node), installed and entered on first use.
    static eng::GraphNode* overlayNode();
    static void installOverlay();

    static void pushBackKeyListener(BackKeyListener* listener);
    static void removeBackKeyListener(BackKeyListener* listener);
    static bool isBackKeyListener(BackKeyListener* listener);

    // The radio panel on the overlay is hidden by the launch and splash screens. Until the radio panel
    // exists this only records the wish, for the panel to read when it is made.
    static void setRadioOverlayVisible(bool visible);
    static bool radioOverlayVisible();
};
