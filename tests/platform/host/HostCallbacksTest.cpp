/*
 * Checks how HostCallbacks carries events from the host to the library's listeners. An event is
 * posted to the installed frame loop, and the listener is looked up in its slot only when the
 * frame runs. Text changes and localized strings differ, since the host waits for their answer.
 * The fixture installs a manual loop and two recorders that share one list, so the tests can see
 * both who was called and in what order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/FrameScheduler.h"
#include "engine/Stage.h"
#include "host/EngineFrameLoop.h"
#include "host/HostCallbacks.h"
#include "platform/host/ManualFrameLoop.h"

using ::testing::ElementsAre;

namespace {

// Implements several listener interfaces so that one object can sit in different slots. Each entry
// starts with the recorder's name, which shows whether a or b was reached.
struct Recorder : HostAppEventsListener,
                  HostKeyboardListener,
                  HostCompassListener,
                  HostRadioListener,
                  HostGameWebViewListener,
                  HostMMOListener {
    explicit Recorder(std::string name) : name(std::move(name)) {}
    void onHostBackKeyPressed() override { add("back"); }
    void onHostCredentialsAfterRegister(const std::string& u, const std::string& p) override {
        add("register " + u + " " + p);
    }
    bool onHostKeyboardInputTextChanged(int id) override {
        add("changed " + std::to_string(id));
        return acceptText;
    }
    void onHostKeyboardInputDone(int id) override { add("done " + std::to_string(id)); }
    void onHostCompassUpdate(float h) override { add("heading " + std::to_string(static_cast<int>(h))); }
    void onHostRadioMetadataReceived(const std::string& t) override { add("meta " + t); }
    void onHostWebViewBeginLoad() override { add("begin"); }
    void onHostWebViewEndLoad(bool ok) override { add(ok ? "end ok" : "end failed"); }
    void onHostNativeCall(const std::string& n, const std::string& j) override { add("call " + n + " " + j); }
    void onHostCloseMMO() override { add("close"); }
    void add(const std::string& e) { events->push_back(name + ":" + e); }

    std::string name;
    bool acceptText = true;
    // Must point to a list before the first event, because add() does not check it; SetUp() sees
    // to that.
    std::vector<std::string>* events = nullptr;
};

class HostCallbacksTest : public ::testing::Test {
protected:
    void SetUp() override {
        a.events = &events;
        b.events = &events;
        callbacks->setFrameLoop(loop);
    }
    // Empties the slots while the recorders, members of the fixture, still exist.
    void TearDown() override {
        callbacks->resetSlots();
        callbacks->setFrameLoop(std::make_shared<EngineFrameLoop>());
    }

    HostCallbacks* callbacks = HostCallbacks::sharedInstance();
    std::shared_ptr<ManualFrameLoop> loop = std::make_shared<ManualFrameLoop>();
    std::vector<std::string> events;
    Recorder a{"a"};
    Recorder b{"b"};
};

TEST_F(HostCallbacksTest, CallbacksWaitForTheFrameLoopAndReachTheSlotListener) {
    callbacks->appEventsSlot().set(&a);
    callbacks->compassSlot().set(&a);
    callbacks->radioSlot().set(&a);
    callbacks->nativeOnBackKeyPressed();
    callbacks->nativeSetCredentialsAfterRegister("nico", "pa ss");
    // Recorded as 271, because the cast in Recorder drops the fraction.
    callbacks->nativeOnCompassUpdate(271.5f);
    callbacks->nativeOnMetadataReceived("Canción ☃");
    EXPECT_TRUE(events.empty());
    loop->runFrame();
    EXPECT_THAT(events, ElementsAre("a:back", "a:register nico pa ss", "a:heading 271", "a:meta Canción ☃"));
}

// Heading 10 is posted while a is registered but arrives at b, the listener in the slot when the
// frame runs. A destroyed listener is therefore not called, provided it cleared its slot first.
TEST_F(HostCallbacksTest, EmptySlotsIgnoreCallbacksAndSlotsAreReadAtDelivery) {
    callbacks->nativeOnBackKeyPressed();  // nobody listening
    callbacks->compassSlot().set(&a);
    callbacks->nativeOnCompassUpdate(10.f);
    callbacks->compassSlot().clear(&a);  // gone before the frame: must not be reached
    callbacks->nativeOnCompassUpdate(20.f);
    callbacks->compassSlot().set(&b);
    loop->runFrame();
    EXPECT_THAT(events, ElementsAre("b:heading 10", "b:heading 20"));
}

TEST_F(HostCallbacksTest, OneListenerPerKindAndOnlyTheOwnerClearsIt) {
    callbacks->mmoSlot().set(&a);
    callbacks->mmoSlot().set(&b);    // overwrites
    callbacks->mmoSlot().clear(&a);  // a is no longer the registered one: b stays
    callbacks->nativeOnCloseMMO();
    loop->runFrame();
    EXPECT_THAT(events, ElementsAre("b:close"));
}

// One load event of a game view reaches two slots, game before avatar, hence the pairs a, b in the
// result.
TEST_F(HostCallbacksTest, GameViewLoadsGoToTheGameSlotThenTheAvatarSlotAndNativeCallsOnlyToTheGame) {
    callbacks->gameWebViewSlot().set(&a);
    callbacks->avatarWebViewSlot().set(&b);
    // b listens in two slots; its last entry, "end ok", comes through this one.
    callbacks->plainWebViewSlot().set(&b);
    callbacks->xwalkWebViewOnBeginLoad();
    callbacks->xwalkWebViewOnEndLoad(false);
    callbacks->xwalkWebViewOnNativeCall("finishGame", "{\"params\":{\"score\":\"3\"}}");
    callbacks->nativeWebViewOnEndLoad(true);
    loop->runFrame();
    EXPECT_THAT(events, ElementsAre("a:begin", "b:begin", "a:end failed", "b:end failed",
                                    "a:call finishGame {\"params\":{\"score\":\"3\"}}", "b:end ok"));
}

TEST_F(HostCallbacksTest, TextChangesAnswerAtOnceOnTheFrameLoopAndAreAcceptedFromElsewhere) {
    callbacks->keyboardSlot().set(&a);
    a.acceptText = false;
    // The test's thread counts as the frame-loop thread, so a is asked directly and its refusal is
    // returned.
    EXPECT_FALSE(callbacks->nativeOnKeyboardInputTextChanged(3));
    EXPECT_THAT(events, ElementsAre("a:changed 3"));

    bool answer = false;
    // Another thread cannot wait for the listener, so it gets true although a would refuse. The
    // event itself is posted and reaches a in the next frame.
    std::thread host([&] { answer = callbacks->nativeOnKeyboardInputTextChanged(4); });
    host.join();
    EXPECT_TRUE(answer);
    EXPECT_EQ(events.size(), 1u);
    loop->runFrame();
    EXPECT_THAT(events, ElementsAre("a:changed 3", "a:changed 4"));

    callbacks->keyboardSlot().reset();
    EXPECT_TRUE(callbacks->nativeOnKeyboardInputTextChanged(5));  // nobody to refuse it
}

TEST_F(HostCallbacksTest, LocalizedTextsAreAnsweredByTheProviderOrLeftAsTheyAre) {
    struct Provider : HostLocalizationProvider {
        std::string hostLocalizedString(const std::string& key) override {
            return key == "Salir" ? "Sair" : key;
        }
    } provider;
    // With no provider the key comes back as the text.
    EXPECT_EQ(callbacks->nativeGetLocalizedString("Salir"), "Salir");
    callbacks->localizationSlot().set(&provider);
    EXPECT_EQ(callbacks->nativeGetLocalizedString("Salir"), "Sair");
}

TEST_F(HostCallbacksTest, WithoutAFrameLoopCallbacksAreDropped) {
    callbacks->setFrameLoop(nullptr);
    callbacks->appEventsSlot().set(&a);
    callbacks->nativeOnBackKeyPressed();
    // The working loop is put back before running a frame, to show that the event was dropped and
    // not kept for later.
    callbacks->setFrameLoop(loop);
    loop->runFrame();
    EXPECT_TRUE(events.empty());
}

// Uses the real EngineFrameLoop, which passes events to the stage's scheduler. The test's thread
// is bound as the drawing thread, and the event comes from another one.
TEST_F(HostCallbacksTest, TheEngineLoopDeliversOnTheDrawingThread) {
    callbacks->setFrameLoop(std::make_shared<EngineFrameLoop>());
    eng::Stage* stage = eng::Stage::instance();
    stage->bindDrawingThread();
    struct OnDrawingThread : HostAppEventsListener {
        void onHostWillEnterBackground() override {
            onDrawingThread = eng::Stage::instance()->isDrawingThread();
        }
        std::atomic<bool> onDrawingThread{false};
    } listener;
    callbacks->appEventsSlot().set(&listener);
    std::thread host([&] { callbacks->nativeOnWillEnterBackground(); });
    host.join();
    // The sending thread has finished, yet the listener has not run: the event was only posted.
    EXPECT_FALSE(listener.onDrawingThread);
    // Plays the part of a drawn frame by running the posted work on this thread.
    stage->scheduler()->runPosted();
    EXPECT_TRUE(listener.onDrawingThread);
}

}  // namespace
