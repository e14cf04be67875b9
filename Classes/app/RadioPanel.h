#pragma once

// The radio's panel on the overlay, as screens below it reach it (through FrameServices): the panel
// itself lives with the media code, which the start-up installs.
class RadioPanel {
public:
    virtual ~RadioPanel() = default;
    // Starts the radio and opens the panel (the home's radio hotspot).
    virtual void playAndOpen() = 0;
    // Slides the panel out of sight, or back in closed.
    virtual void hidePanel(bool hidden, bool animated) = 0;
    // Shows or hides the panel's node at once (the launch and splash screens).
    virtual void setPanelVisible(bool visible) = 0;
    // Stops the stream, leaving the panel where it is (a minigame with sound of its own starts).
    virtual void stopPlaying() {}
};
