#pragma once

#include <memory>
#include <string>

#include "app/RadioPanel.h"
#include "engine/Ptr.h"
#include "media/RadioPlayerObserver.h"
#include "ui/DraggableLayer.h"
#include "ui/OverlayLayerTouchListener.h"

namespace eng {
class ImageBarItem;
}
namespace old {
class CustomLHLoader;
class LHSprite;
}  // namespace old
class MarqueeText;

// The radio's panel at the bottom right of the overlay: a play/pause button, the animated on-air icon
// (also the handle that drags the panel up and down) and a scrolling line with the stream's title. It
// lives for the process, above every screen, and follows the player's events.
class RadioLayer : public DraggableLayer,
                   public RadioPlayerObserver,
                   public OverlayLayerTouchListener,
                   public RadioPanel {
public:
    enum RadioPlayerState { kStateStopped = 0, kStatePlaying = 1, kStateBuffering = 2 };
    static constexpr const char* kDocument = "levels/radio_player.plhs";
    static constexpr const char* kSpriteDocument = "radioplayer.pshs";
    static constexpr const char* kSheet = "objects";
    static constexpr float kScale = 1.3f;

    static RadioLayer* sharedInstance();
    RadioLayer();
    ~RadioLayer() override;
    bool init() override;

    // Starts the player when stopped; opens the panel too when asked.
    void play(bool open);
    // Stops the player when playing; closes the panel too when asked.
    void stop(bool close);
    void setState(RadioPlayerState state);
    RadioPlayerState state() const { return state_; }
    void onPlaybackItemSelected();

    // RadioPlayerObserver
    void onReadyToPlay() override;
    void onLoadError() override;
    void onMetadataReceived(const std::string& text) override;
    void onBufferingBegan() override;
    void onBufferingEnded() override;

    // DraggableLayer
    eng::Box getDragArea() override;
    eng::P2 getOpenPosition() override;
    eng::P2 getClosePosition() override;
    eng::P2 getHiddenPosition() override;
    eng::Motion* openAction(const eng::P2& target) override;
    eng::Motion* closeAction(const eng::P2& target) override;
    eng::Motion* hideAction(const eng::P2& target) override;

    // OverlayLayerTouchListener: a touch on the panel is the panel's.
    bool overlayTouchBegan(eng::Pointer* touch, eng::PointerEvent* event) override;
    void overlayTouchMoved(eng::Pointer* touch, eng::PointerEvent* event) override;
    void overlayTouchEnded(eng::Pointer* touch, eng::PointerEvent* event) override;
    void overlayTouchCancelled(eng::Pointer* touch, eng::PointerEvent* event) override;

    // RadioPanel
    void playAndOpen() override { play(true); }
    void hidePanel(bool hidden, bool animated) override { hide(hidden, animated); }
    void setPanelVisible(bool visible) override { setVisible(visible); }
    void stopPlaying() override { stop(false); }

    // Places the panel at the right edge of a parent `width` wide (the overlay's).
    void placeAtRightEdge(float width);
    void onEnter() override;

    eng::ImageBarItem* playbackItem() const { return button_.get(); }
    old::LHSprite* stateIcon() const { return stateIcon_.get(); }
    old::LHSprite* offSprite() const { return off_.get(); }
    MarqueeText* infoText() const { return info_.get(); }
    const std::string& metadata() const { return metadata_; }

private:
    bool onButton(eng::Pointer* touch) const;

    std::unique_ptr<old::CustomLHLoader> loader_;
    eng::Ptr<old::LHSprite> playSprite_;
    eng::Ptr<old::LHSprite> pauseSprite_;
    eng::Ptr<old::LHSprite> off_;
    eng::Ptr<old::LHSprite> stateIcon_;
    eng::Ptr<eng::ImageBarItem> button_;
    eng::Ptr<MarqueeText> info_;
    RadioPlayerState state_ = kStateStopped;
    std::string pausedText_;
    std::string loadingText_;
    std::string metadata_;
    bool touching_ = false;
};
