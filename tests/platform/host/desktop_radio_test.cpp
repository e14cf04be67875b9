#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Classes/net/ServiceStandIn.h"
#include "host/EngineFrameLoop.h"
#include "host/HostCallbacks.h"
#include "host/desktop/DesktopRadio.h"
#include "host/desktop/HostLog.h"
#include "platform/host/ManualFrameLoop.h"

namespace {

// Keeps each callback as a short text in arrival order. It needs no lock because the calls run on
// the test's own thread, inside runFrame().
class Recorder : public HostRadioListener {
public:
    void onHostRadioReadyToPlay() override { events.push_back("ready"); }
    void onHostRadioLoadError() override { events.push_back("error"); }
    void onHostRadioMetadataReceived(const std::string& text) override { events.push_back("title " + text); }
    void onHostRadioBufferingBegan() override { events.push_back("buffering"); }
    void onHostRadioBufferingEnded() override { events.push_back("buffered"); }
    // Matches by prefix: "title " finds whatever title came, and a longer text asks for that
    // beginning.
    bool has(const std::string& event) const {
        for (const std::string& e : events) {
            if (e.rfind(event, 0) == 0) {
                return true;
            }
        }
        return false;
    }
    std::vector<std::string> events;
};

// The real player against the stand-in's stream, into the fake sink; callbacks are handed to a frame
// loop the test turns.
class DesktopRadioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.running());
        // The process id in the name keeps test processes running side by side from writing to one
        // log.
        logPath =
            std::filesystem::temp_directory_path() / ("desktop_radio_" + std::to_string(getpid()) + ".log");
        ASSERT_TRUE(log.open(logPath.string()));
        HostCallbacks::sharedInstance()->setFrameLoop(loop);
        HostCallbacks::sharedInstance()->radioSlot().set(&recorder);
    }
    void TearDown() override {
        // The recorder is a member of the fixture and dies with it, so the shared slots must let
        // go of it first.
        HostCallbacks::sharedInstance()->resetSlots();
        HostCallbacks::sharedInstance()->setFrameLoop(std::make_shared<EngineFrameLoop>());
        std::filesystem::remove(logPath);
    }
    // Turns frames until `done` or 20 seconds of real time have passed.
    bool until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            // Posted callbacks run here, before the check, so done() sees what this frame
            // delivered.
            loop->runFrame();
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    std::string logText() const {
        std::ifstream in(logPath);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    ServiceStandIn server;
    std::filesystem::path logPath;
    HostLog log;
    std::shared_ptr<ManualFrameLoop> loop = std::make_shared<ManualFrameLoop>();
    Recorder recorder;
};

TEST_F(DesktopRadioTest, TheStreamBuffersBecomesReadyAndBringsItsTitles) {
    DesktopRadio radio(log, false);
    ASSERT_TRUE(radio.play(server.base() + "/radio/stream.aac"));
    EXPECT_TRUE(radio.playing());
    // The wait does not depend on which of the two arrives first.
    ASSERT_TRUE(until([this] { return recorder.has("ready") && recorder.has("title "); }));
    EXPECT_TRUE(recorder.has("title Tarvelo FM - La canción de la isla"));
    EXPECT_FALSE(recorder.has("error"));
    radio.stop();
    EXPECT_FALSE(radio.playing());
    const std::string text = logText();
    EXPECT_NE(text.find("\"nativeOnReadyToPlay\""), std::string::npos);
    EXPECT_NE(text.find("\"nativeOnMetadataReceived\""), std::string::npos);
}

TEST_F(DesktopRadioTest, AMissingStreamIsALoadErrorAndAPlayReplacesThePreviousStream) {
    Json::Value fault;
    fault["path"] = "/radio/stream.aac";
    fault["status"] = 404;
    // The fault applies once: the first play uses it up and the second gets the stream.
    fault["times"] = 1;
    ASSERT_TRUE(server.fault(fault));
    DesktopRadio radio(log, false);
    // play() is expected to return true even here; the 404 shows up later as an error callback.
    ASSERT_TRUE(radio.play(server.base() + "/radio/stream.aac"));
    ASSERT_TRUE(until([this] { return recorder.has("error"); }));
    EXPECT_FALSE(recorder.has("ready"));
    // The next play starts over and the stream is there again.
    ASSERT_TRUE(radio.play(server.base() + "/radio/stream.aac"));
    ASSERT_TRUE(until([this] { return recorder.has("ready"); }));
}

// No frame is turned in this test. The second stop() must do no harm, and each round destroys a
// radio stopped right after it started.
TEST_F(DesktopRadioTest, StoppingAtOnceAfterPlayLeavesNothingRunning) {
    for (int i = 0; i < 3; ++i) {
        DesktopRadio radio(log, false);
        ASSERT_TRUE(radio.play(server.base() + "/radio/stream.aac"));
        radio.stop();
        radio.stop();
        EXPECT_FALSE(radio.playing());
    }
}

}  // namespace
