/*
 * Drives a MinigameWebView from both of its sides and checks what comes out. A test opens a game
 * by its key, then either speaks for the page through pageCall or calls the view's own methods.
 * What the view passes on lands as text lines in the Recorder set as its delegate, while the
 * addresses it loads and the calls it makes into the page are read from urls and gameCalls. Tables
 * of cases cover which page is listened to, when a gameOver counts and which sound paths are
 * accepted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/minigames/MinigamesFixture.h"
#include "engine/Ptr.h"
#include "engine/ReleasePool.h"
#include "minigames/MinigameWebView.h"
#include "profile/Debug.h"
#include "service/DeploymentSettings.h"

namespace {

// Writes down what reached the screen, one line a call.
struct Recorder : MinigameWebViewDelegate {
    // The loop flag survives only as the first word, so a looping file reads "music minigames/..."
    // and any other "effect minigames/...".
    void onPlaySound(const std::string& file, bool loop) override {
        lines.push_back(std::string(loop ? "music " : "effect ") + file);
    }
    void onGameOver(uint64_t score) override { lines.push_back("over " + std::to_string(score)); }
    void onMinigameEndLoad() override { lines.push_back("init"); }
    void onProgressUpdate(const std::string& progress) override { lines.push_back("progress " + progress); }
    void onNativeButtonPause() override { lines.push_back("pause button"); }
    // Tests compare the whole list, so an extra, missing or reordered call fails them as surely as
    // a wrong text.
    std::vector<std::string> lines;
};

class MinigameWebViewTest : public minigamestest::MinigamesFixture {
protected:
    // Delegate and size are set before the launch because the page address carries the size: 1024
    // x 768 here is where the width and height in the expected addresses come from. The temporary
    // Ptr holds the game until the end of the create statement. A null return stops the test
    // through its ASSERT_TRUE. Opening again in one test replaces the view, but urls and the
    // recorder's lines go on growing.
    MinigameWebView* open(const std::string& key) {
        view = MinigameWebView::create(eng::Ptr<Minigame>(Minigame::create(key)).get());
        if (!view) {
            return nullptr;
        }
        view->setDelegate(&recorder);
        view->setContentSize(eng::Sz(1024.f, 768.f));
        view->launchMinigame();
        return view.get();
    }
    // Lets go of the view while the recorder and the base fixture still exist. Debug mode is set
    // through a static call and would outlast this test, sending later ones to the remote page.
    void TearDown() override {
        view = nullptr;
        Debug::setMinigamesIsDebugMode(false);
        MinigamesFixture::TearDown();
    }
    // Members are destroyed in reverse order, so without the reset in TearDown the recorder would
    // go before this reference to a view that was given its address.
    eng::Ptr<MinigameWebView> view;
    Recorder recorder;
};

// The two games differ in the room they get: snowball has 1024 - 80 = 944 by 768 - 50 = 718,
// balloon the untouched 1024 x 768. The folder also carries a number that is not part of the key.
TEST_F(MinigameWebViewTest, ThePackagedPageLoadsWithTheLanguageAndThePixelSize) {
    ASSERT_TRUE(open("snowball"));
    ASSERT_EQ(urls.size(), 1u);
    // Not full screen: 80 x 50 pixels less for the host's own buttons.
    EXPECT_EQ(urls[0],
              "file:///android_asset/minigames/snowball_217/index.html?lang=es&width=944&height=718");
    ASSERT_TRUE(open("balloon"));
    EXPECT_EQ(urls[1],
              "file:///android_asset/minigames/balloon_116/index.html?lang=es&width=1024&height=768");
}

TEST_F(MinigameWebViewTest, DebugModeLoadsTheRemotePageAndTrustsOnlyItsHost) {
    // This is a copy, so the new host takes effect only through setValues, and the other settings
    // keep their values. It has to happen before open, which builds the address.
    DeploymentSettings::Values values = DeploymentSettings::sharedSettings()->values();
    values.minigamesDevHost = "http://127.0.0.1:9001/";
    DeploymentSettings::sharedSettings()->setValues(values);
    Debug::setMinigamesIsDebugMode(true);
    ASSERT_TRUE(open("balloon"));
    EXPECT_EQ(urls.back(), "http://127.0.0.1:9001/games/balloon/index.html?lang=es&width=1024&height=768");
    // In debug mode the packaged page of the very same game is a stranger. Two gameInit calls go
    // in, and the single "init" below shows that one was dropped.
    pageCall("gameInit", "{}", packagedPage("balloon_116"));
    pageCall("gameInit", "{}", "http://127.0.0.1:9001/games/balloon/index.html");
    EXPECT_EQ(recorder.lines, std::vector<std::string>{"init"});
    // The picnic has no remote page: its packaged one even in debug mode.
    ASSERT_TRUE(open("picnic"));
    EXPECT_EQ(urls.back(),
              "file:///android_asset/minigames/manduque_102/index.html?lang=es&width=1024&height=768");
}

struct OriginCase {
    // Address the call claims to come from, or the marker PACKAGED, which the test replaces with
    // the fixture's packagedPage address.
    const char* page;
    bool heard;
};

class MinigameOriginTest : public MinigameWebViewTest, public ::testing::WithParamInterface<OriginCase> {};

// gameInit is a handy probe because an accepted one leaves exactly one line and needs nothing
// before it.
TEST_P(MinigameOriginTest, OnlyTheLoadedGamesOwnPageIsHeard) {
    ASSERT_TRUE(open("balloon"));
    const std::string page = GetParam().page;
    pageCall("gameInit", "{}", page == "PACKAGED" ? packagedPage("balloon_116") : page);
    EXPECT_EQ(recorder.lines.size(), GetParam().heard ? 1u : 0u) << GetParam().page;
}

// The query and the file name don't matter as long as the page lies in the loaded game's folder.
// The case with ".." begins with the right folder and then climbs into the neighbour's, so
// comparing the start of the address is not enough to pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, MinigameOriginTest,
    ::testing::Values(OriginCase{"file:///android_asset/minigames/balloon_116/index.html?lang=es", true},
                      OriginCase{"file:///android_asset/minigames/balloon_116/other.html", true},
                      OriginCase{"PACKAGED", true},
                      OriginCase{"file:///android_asset/minigames/snowball_217/index.html", false},
                      OriginCase{"file:///android_asset/minigames/balloon_116/../snowball_217/index.html",
                                 false},
                      OriginCase{"http://ads.test/frame.html", false}, OriginCase{"", false},
                      OriginCase{"about:blank", false}));

// One step of a page's life: a call from the page (name and JSON) or a call of the app ("app:start").
struct Step {
    const char* name;
    // Not looked at for the "app:" steps, which carry an empty text.
    const char* json;
};

// The steps run in order on a freshly opened snowball that has not yet had its gameInit, and heard
// is the complete list of lines expected at the end.
struct RoundCase {
    const char* what;
    std::vector<Step> steps;
    std::vector<std::string> heard;
};

class MinigameRoundTest : public MinigameWebViewTest, public ::testing::WithParamInterface<RoundCase> {};

// Names not matched here go to the page side, sent from snowball's own page so that the origin
// check never decides a case. A mistyped "app:" name would therefore become an unknown page call
// and be ignored silently.
TEST_P(MinigameRoundTest, GameOverCountsOnceARoundAfterGameInitWhileTheGameRuns) {
    ASSERT_TRUE(open("snowball"));
    const std::string page = packagedPage("snowball_217");
    for (const Step& step : GetParam().steps) {
        const std::string name = step.name;
        if (name == "app:start") {
            view->startGame();
        } else if (name == "app:pause") {
            view->pauseGame();
        } else if (name == "app:resume") {
            view->resumeGame();
        } else if (name == "app:finish") {
            view->finishGame();
        } else {
            pageCall(name, step.json, page);
        }
    }
    EXPECT_EQ(recorder.lines, GetParam().heard) << GetParam().what;
}

// One score is a number and the other a string, so the table also shows that both forms are read.
const char* const kScore1399 = R"({"params":{"score":1399}})";
const char* const kScore5 = R"({"params":{"score":"5"}})";

// A gameOver that arrives while paused is lost, not kept: with 5 sent during the pause and 1399
// after the resume, only "over 1399" is heard. A finish lifts the pause for a round still open but
// cannot reopen an ended one. A score of -40, "12abc", 12.5 or none at all counts as 0 and still
// ends the round, hence the app:start between them. Unreadable JSON or params that are not an
// object leave the round open, so the 5 that follows counts. Progress is passed on even before
// gameInit.
INSTANTIATE_TEST_SUITE_P(
    Cases, MinigameRoundTest,
    ::testing::Values(
        RoundCase{"before gameInit", {{"gameOver", kScore1399}, {"gameInit", "{}"}}, {"init"}},
        RoundCase{"twice in a round",
                  {{"gameInit", "{}"}, {"gameOver", kScore1399}, {"gameOver", kScore5}},
                  {"init", "over 1399"}},
        RoundCase{"a second gameInit opens no round",
                  {{"gameInit", "{}"}, {"gameOver", kScore5}, {"gameInit", "{}"}, {"gameOver", kScore5}},
                  {"init", "over 5"}},
        RoundCase{"a retry opens the next round",
                  {{"gameInit", "{}"}, {"gameOver", kScore5}, {"app:start", ""}, {"gameOver", kScore1399}},
                  {"init", "over 5", "over 1399"}},
        RoundCase{"paused, then resumed",
                  {{"gameInit", "{}"},
                   {"app:pause", ""},
                   {"gameOver", kScore5},
                   {"app:resume", ""},
                   {"gameOver", kScore1399}},
                  {"init", "over 1399"}},
        RoundCase{
            "a finish asks for the round's end, once",
            {{"gameInit", "{}"}, {"app:finish", ""}, {"gameOver", kScore1399}, {"gameOver", kScore1399}},
            {"init", "over 1399"}},
        RoundCase{"a finish while paused still counts",
                  {{"gameInit", "{}"}, {"app:pause", ""}, {"app:finish", ""}, {"gameOver", kScore5}},
                  {"init", "over 5"}},
        RoundCase{"neither a resume nor a finish reopens an ended round",
                  {{"gameInit", "{}"},
                   {"gameOver", kScore5},
                   {"app:pause", ""},
                   {"app:resume", ""},
                   {"gameOver", kScore1399},
                   {"app:finish", ""},
                   {"gameOver", kScore1399}},
                  {"init", "over 5"}},
        RoundCase{"bad scores are 0",
                  {{"gameInit", "{}"},
                   {"gameOver", R"({"params":{"score":-40}})"},
                   {"app:start", ""},
                   {"gameOver", R"({"params":{"score":"12abc"}})"},
                   {"app:start", ""},
                   {"gameOver", R"({"params":{"score":12.5}})"},
                   {"app:start", ""},
                   {"gameOver", "{}"}},
                  {"init", "over 0", "over 0", "over 0", "over 0"}},
        RoundCase{"params that are not an object are no call",
                  {{"gameInit", "{}"},
                   {"gameOver", R"({"params":"score=9"})"},
                   {"gameOver", "not json"},
                   {"gameOver", kScore5}},
                  {"init", "over 5"}},
        RoundCase{"progress needs its value",
                  {{"progressUpdate", R"({"params":{"progress":50}})"},
                   {"progressUpdate", "{}"},
                   {"somethingElse", "{}"}},
                  {"progress 50"}}));

struct SoundCase {
    const char* json;
    const char* heard;  // "" when refused
};

class MinigameSoundTest : public MinigameWebViewTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(MinigameSoundTest, SoundsAreFilesOfTheGamesFolderAndLoopOnlyOnTrueOrOne) {
    ASSERT_TRUE(open("balloon"));
    pageCall("playSound", GetParam().json, packagedPage("balloon_116"));
    // The test looks at the first character, so a refused case expects an empty list and not a
    // list holding one empty line.
    const std::vector<std::string> expected =
        *GetParam().heard ? std::vector<std::string>{GetParam().heard} : std::vector<std::string>{};
    EXPECT_EQ(recorder.lines, expected) << GetParam().json;
}

// A leading "./" is dropped and the game's folder put in front. The texts "false" and "yes" both
// mean no loop, but a missing loop or path refuses the call. Also refused are an absolute path, a
// climb out of the folder, a backslash (doubled here because JSON escapes it) and a name with a
// null character in it, which a C string would cut short.
INSTANTIATE_TEST_SUITE_P(
    Cases, MinigameSoundTest,
    ::testing::Values(SoundCase{R"({"params":{"path":"./sounds/a.mp3","loop":"false"}})",
                                "effect minigames/balloon_116/sounds/a.mp3"},
                      SoundCase{R"({"params":{"path":"sounds/music.wav","loop":"1"}})",
                                "music minigames/balloon_116/sounds/music.wav"},
                      SoundCase{R"({"params":{"path":"sounds/music.wav","loop":true}})",
                                "music minigames/balloon_116/sounds/music.wav"},
                      SoundCase{R"({"params":{"path":"sounds/a.mp3","loop":"yes"}})",
                                "effect minigames/balloon_116/sounds/a.mp3"},
                      SoundCase{R"({"params":{"path":"sounds/a.mp3"}})", ""},
                      SoundCase{R"({"params":{"loop":"1"}})", ""},
                      SoundCase{R"({"params":{"path":"/etc/passwd","loop":"0"}})", ""},
                      SoundCase{R"({"params":{"path":"../snowball_217/sounds/music.wav","loop":"0"}})", ""},
                      SoundCase{R"({"params":{"path":"sounds\\a.mp3","loop":"0"}})", ""},
                      SoundCase{R"({"params":{"path":"sounds/a.mp3\u0000x","loop":"0"}})", ""}));

TEST_F(MinigameWebViewTest, TheHostsPauseButtonReachesTheScreenAndAGoneViewGivesBackItsSlots) {
    ASSERT_TRUE(open("snowball"));
    HostCallbacks::sharedInstance()->nativeOnPauseMinigame();
    // The line is read after a frame has run, so the host's call need not reach the delegate
    // before it returns.
    loop.frames(1);
    EXPECT_EQ(recorder.lines, std::vector<std::string>{"pause button"});
    HostCallbacks* cb = HostCallbacks::sharedInstance();
    EXPECT_EQ(cb->gameWebViewSlot().get(), view.get());
    EXPECT_EQ(cb->minigameSlot().get(), view.get());
    view = nullptr;
    // The pool may still hold references that outlive the test's own. Once it is drained the slots
    // must give null, which shows that they do not keep the view alive themselves.
    eng::ReleasePool::current().drain();
    EXPECT_EQ(cb->gameWebViewSlot().get(), nullptr);
    EXPECT_EQ(cb->minigameSlot().get(), nullptr);
}

// No gameInit is sent, so the calls reach the page without waiting for it.
TEST_F(MinigameWebViewTest, TheGameCallsReachTheHostView) {
    ASSERT_TRUE(open("snowball"));
    view->startGame();
    view->pauseGame();
    view->resumeGame();
    view->finishGame();
    EXPECT_TRUE(view->didForceGameFinish());
    EXPECT_EQ(gameCalls, (std::vector<std::string>{"fromNativeStartGame", "fromNativePauseGame",
                                                   "fromNativeResumeGame", "fromNativeFinishGame"}));
}

}  // namespace
