#pragma once

namespace eng {
class GraphNode;
}
class BackKeyListener;
class RadioPanel;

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

    // The radio panel on the overlay is hidden by the launch and splash screens. The wish is recorded
    // and passed to the panel, now or when it is installed.
    static void setRadioOverlayVisible(bool visible);
    static bool radioOverlayVisible();
    // The installed radio panel (not owned); null before the start-up installs one.
    static void setRadioPanel(RadioPanel* panel);
    static RadioPanel* radioPanel();
};
