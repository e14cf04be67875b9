/*
 * Drives the radio panel in a running scene against a scripted host player. Commands go from the
 * panel through the shared player to the host, where the fixture records the addresses played and
 * counts the stops. Events come back either by calling the panel's observer methods directly,
 * which act at once, or through the host callbacks, which need a frame of the loop before their
 * effect is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/account/AccountTestSupport.h"
#include "engine/Files.h"
#include "engine/SceneRoot.h"
#include "engine/controls/ImageBarItem.h"
#include "engine/render/SurfaceCache.h"
#include "engine/testing/Loop.h"
#include "host/HostCallbacks.h"
#include "host/HostClasses.h"
#include "media/RadioLayer.h"
#include "media/RadioPlayer.h"
#include "scenekit/LHSprite.h"
#include "scenekit/SpriteDocumentCache.h"
#include "ui/MarqueeText.h"

namespace {

class RadioTest : public accounttest::AccountFixture {
protected:
    // Settings, resource paths and host answers are all in place before the panel is made, so
    // whatever it loads or asks for while being built finds them. The panel is made last and joins
    // a scene that is already running.
    void SetUp() override {
        AccountFixture::SetUp();
        settings = standInSettings(server.base());
        settings.radioStreamUrl = server.base() + "/radio/stream.aac";
        useSettings(settings);
        eng::Files::instance()->setPackageRoot(TARVELO_PACK_DIR);
        eng::Files::instance()->setSearchPaths({"spritehelper", "graphics/sd/sheets", "graphics/sd"});
        host->factory("getRadioPlayer", HostClasses::kGetRadioPlayer, HostClasses::kRadioPlayer);
        host->on(HostClasses::kRadioPlayer, "play", HostClasses::kStringArg,
                 [this](const std::vector<HostValue>& a) {
                     played.push_back(a[0].asString());
                     return HostValue();
                 });
        host->on(HostClasses::kRadioPlayer, "stop", HostClasses::kVoid,
                 [this](const std::vector<HostValue>&) {
                     ++stops;
                     return HostValue();
                 });
        scene = loop.start();
        radio = eng::make<RadioLayer>();
        ASSERT_TRUE(radio);
        scene->addChild(radio.get());
        radio->placeAtRightEdge(1024.f);
    }
    // The panel leaves the scene and the fixture's reference is dropped first, then two frames
    // run. After that the callback slots and the caches are emptied, because they are shared
    // instances that would carry over into the next test.
    void TearDown() override {
        radio->removeFromParent();
        radio = nullptr;
        loop.frames(2);
        HostCallbacks::sharedInstance()->resetSlots();
        eng::SurfaceCache::instance()->clear();
        kit::SpriteDocumentCache::instance()->clear();
        AccountFixture::TearDown();
    }
    // The image is read from the first child of the playback item, so the item must have at least
    // one child. A first child of another type gives an empty name, which fails the comparison
    // instead of crashing.
    std::string buttonImage() const {
        auto* sprite = dynamic_cast<old::LHSprite*>(radio->playbackItem()->children().front());
        return sprite ? sprite->spriteName() : "";
    }

    // Kept as a member so that a test can change one value and hand the whole set over again with
    // useSettings.
    DeploymentSettings::Values settings;
    eng::test::Loop loop;
    eng::SceneRoot* scene = nullptr;
    eng::Ptr<RadioLayer> radio;
    std::vector<std::string> played;
    int stops = 0;
};

// One panel passes through the three states in turn, so each row also checks that the look of the
// state before it was undone. The state icon and the off sprite are opposites: exactly one of them
// shows in each state.
TEST_F(RadioTest, EachStateShowsItsButtonIconAndLine) {
    const struct {
        RadioLayer::RadioPlayerState state;
        const char* image;
        int opacity;
        bool enabled;
        bool icon;
        const char* text;
    } cases[] = {{RadioLayer::kStatePlaying, "pause", 255, true, true, "Tarvelo FM"},
                 {RadioLayer::kStateBuffering, "pause", 127, false, false, "Cargando la radio..."},
                 {RadioLayer::kStateStopped, "play", 255, true, false, "Radio en pausa"}};
    // The line is set before the loop so that the playing state has something to show. Buffering
    // and stopped must put their own text in its place.
    radio->onMetadataReceived("Tarvelo FM");
    for (const auto& c : cases) {
        radio->setState(c.state);
        EXPECT_EQ(buttonImage(), c.image) << c.state;
        EXPECT_EQ(radio->playbackItem()->opacity(), c.opacity) << c.state;
        EXPECT_EQ(radio->playbackItem()->enabled(), c.enabled) << c.state;
        EXPECT_EQ(radio->stateIcon()->visible(), c.icon) << c.state;
        EXPECT_EQ(radio->offSprite()->visible(), !c.icon) << c.state;
        EXPECT_EQ(radio->infoText()->getText(), c.text) << c.state;
        EXPECT_EQ(radio->stateIcon()->isAnimationPlaying(), c.icon) << c.state;
    }
}

// Three presses meet three states: stopped starts the host player, buffering changes nothing, and
// playing stops it.
TEST_F(RadioTest, TheButtonPlaysAndStopsTheHostPlayerAndDoesNothingWhileBuffering) {
    radio->onPlaybackItemSelected();
    EXPECT_EQ(radio->state(), RadioLayer::kStatePlaying);
    EXPECT_EQ(played, (std::vector<std::string>{settings.radioStreamUrl}));
    radio->onBufferingBegan();
    EXPECT_EQ(radio->state(), RadioLayer::kStateBuffering);
    radio->onPlaybackItemSelected();
    EXPECT_EQ(radio->state(), RadioLayer::kStateBuffering);
    EXPECT_EQ(stops, 0);
    radio->onBufferingEnded();
    radio->onPlaybackItemSelected();
    EXPECT_EQ(radio->state(), RadioLayer::kStateStopped);
    EXPECT_EQ(stops, 1);
    // Two events for three presses: the press made while buffering is not reported either.
    EXPECT_EQ(events, (std::vector<std::string>{"web radio|click|play", "web radio|click|stop"}));
}

TEST_F(RadioTest, HostEventsArriveThroughTheRadioSlot) {
    radio->play(false);
    HostCallbacks* callbacks = HostCallbacks::sharedInstance();
    callbacks->nativeOnBufferingBegan();
    loop.frames(1);
    EXPECT_EQ(radio->state(), RadioLayer::kStateBuffering);
    callbacks->nativeOnBufferingEnded();
    // Both calls are queued before a single frame, which must deliver the two of them. The
    // accented text also checks that the line survives the trip unchanged.
    callbacks->nativeOnMetadataReceived("Canción ñ");
    loop.frames(1);
    EXPECT_EQ(radio->state(), RadioLayer::kStatePlaying);
    EXPECT_EQ(radio->infoText()->getText(), "Canción ñ");
    callbacks->nativeOnLoadError();  // no visible change
    loop.frames(1);
    EXPECT_EQ(radio->state(), RadioLayer::kStatePlaying);
}

// Late host events must not restart a radio that the user has not started, so both are sent to a
// panel still in its first state.
TEST_F(RadioTest, BufferingEndedOrReadyWhileStoppedKeepsTheRadioStopped) {
    radio->onBufferingEnded();
    EXPECT_EQ(radio->state(), RadioLayer::kStateStopped);
    radio->onReadyToPlay();
    EXPECT_EQ(radio->state(), RadioLayer::kStateStopped);
    // Ready to play after the host buffered shows the radio playing, not paused.
    radio->play(false);
    radio->onBufferingBegan();
    radio->onReadyToPlay();
    EXPECT_EQ(radio->state(), RadioLayer::kStatePlaying);
}

// The address is cleared after the panel was built, so the test passes only if the address is
// looked up when play is called.
TEST_F(RadioTest, WithoutAStreamAddressPlayShowsPlayingButAsksTheHostNothing) {
    settings.radioStreamUrl.clear();
    useSettings(settings);
    radio->play(false);
    EXPECT_EQ(radio->state(), RadioLayer::kStatePlaying);
    EXPECT_TRUE(played.empty());
}

// With a height of 170, the hidden position is 10 - 170 = -160 times the scale, which is 50 scaled
// points below the closed one at -110. The x position is 1024 - 10 = 1014.
TEST_F(RadioTest, ThePanelSitsAtTheRightEdgeAndItsIconStaysInSightWhenClosed) {
    const float s = RadioLayer::kScale;
    const float h = radio->contentSize().h;
    EXPECT_EQ(radio->contentSize(), eng::Sz(300.f, 170.f));
    EXPECT_FLOAT_EQ(radio->positionX(), 1024.f - 10.f);
    EXPECT_FALSE(radio->isOpen());
    EXPECT_FLOAT_EQ(radio->getClosePosition().y, -110.f * s);
    EXPECT_FLOAT_EQ(radio->getOpenPosition().y, 5.f);
    EXPECT_FLOAT_EQ(radio->getHiddenPosition().y, 10.f * s - h * s);
    // Closed, the icon (the drag area less its margin of 10) lies on screen.
    const eng::Box area = radio->getDragArea();
    EXPECT_GE(area.minY() + 10.f, 0.f);
    EXPECT_LT(area.maxX(), 1024.f);
    // Passing true opens the panel as well. Sixty frames give the move time to end at the open
    // position.
    radio->play(true);
    loop.frames(60);
    EXPECT_TRUE(radio->isOpen());
    EXPECT_FLOAT_EQ(radio->positionY(), 5.f);
}

// Removal compares the observer given with the one registered, so a stranger's request leaves the
// panel in place. The local struct overrides all the callbacks merely so that it can be created.
TEST_F(RadioTest, OnlyTheRegisteredObserverCanRemoveItself) {
    RadioPlayer* player = RadioPlayer::sharedRadioPlayer();
    EXPECT_EQ(player->observer(), radio.get());
    struct Other : RadioPlayerObserver {
        void onReadyToPlay() override {}
        void onLoadError() override {}
        void onMetadataReceived(const std::string&) override {}
        void onBufferingBegan() override {}
        void onBufferingEnded() override {}
    } other;
    player->removeObserver(&other);
    EXPECT_EQ(player->observer(), radio.get());
    player->removeObserver(radio.get());
    EXPECT_EQ(player->observer(), nullptr);
    EXPECT_EQ(player->getMetadata(), "");
}

// The short second line checks the way back: a text that fits must stop the scrolling which the
// long one started.
TEST_F(RadioTest, AMetadataLineLongerThanTheLineScrolls) {
    radio->play(false);
    radio->onMetadataReceived("Tarvelo FM - una canción con un nombre muy pero muy largo que no cabe");
    loop.frames(30);
    EXPECT_TRUE(radio->infoText()->scrolling());
    radio->onMetadataReceived("Corto");
    loop.frames(2);
    EXPECT_FALSE(radio->infoText()->scrolling());
}

}  // namespace
