/*
 * Drives the desktop back end of the host bridge through the same wrapper classes the library
 * calls, then checks what it left behind: files in a private directory, recorded program launches
 * and log lines parsed back as JSON. A test calls start() to install a DesktopHost as the bridge's
 * back end, and calls then run from a wrapper through HostBridge into that host. Events run the
 * other way, from inject() or typeText() into HostCallbacks and its slots, where most of them wait
 * until the test runs a frame. The bridge and the callbacks are process-wide singletons, so the
 * fixture must undo its settings after every test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <json/json.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/Analytics.h"
#include "host/AndroidUtils.h"
#include "host/EngineFrameLoop.h"
#include "host/HostActivity.h"
#include "host/HostBanner.h"
#include "host/HostBridge.h"
#include "host/HostCallbacks.h"
#include "host/HostClasses.h"
#include "host/HostCompass.h"
#include "host/HostKeyboardField.h"
#include "host/HostWebView.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/HostLog.h"
#include "host/desktop/PngFile.h"
#include "platform/host/ManualFrameLoop.h"

namespace Json {
// Readable failure messages for log records.
void PrintTo(const Value& value, std::ostream* os) {
    *os << value.toStyledString();
}
}  // namespace Json

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Serves both expected records and log lines, so parsing a log line doubles as a check that it is
// valid JSON. A parse error marks the test failed but does not stop it, because gtest's ASSERT
// macros cannot be used in a function that returns a value.
Json::Value json(const std::string& text) {
    Json::Value v;
    std::string errors;
    // newCharReader() returns an owning raw pointer; the unique_ptr frees it.
    std::unique_ptr<Json::CharReader> reader(Json::CharReaderBuilder().newCharReader());
    EXPECT_TRUE(reader->parse(text.data(), text.data() + text.size(), &v, &errors)) << text << ": " << errors;
    return v;
}

// Gives each test its own resource root, data directory and log, plus a frame loop that moves only
// when told to. The host is not created here: a test calls start() itself, so it can choose the
// environment the host sees.
class DesktopHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps parallel runs apart and the test name keeps tests of one run apart.
        dir = fs::temp_directory_path() / ("desktop_host_" + std::to_string(getpid()) + "_" + info->name());
        // Process ids come round again, so a directory left by a run that died could otherwise
        // supply stale files.
        fs::remove_all(dir);
        fs::create_directories(dir / "res/wallpapers/hd");
        fs::create_directories(dir / "res/comics_creator/fondos");
        fs::create_directories(dir / "data");
        write(dir / "res/wallpapers/hd/12.png", "PNGDATA");
        // Written before a.png, so a listing that comes back as a, b cannot simply repeat the
        // order of creation.
        write(dir / "res/comics_creator/fondos/b.png", "b");
        write(dir / "res/comics_creator/fondos/a.png", "a");
        write(dir / "res/strings/pt.mo", std::string("\xde\x12\x04\x95", 4));
        // Lies beside res, not in it. The file exists, so when a test gets nothing for it, the
        // reason is its place and not its absence.
        write(dir / "secret.txt", "outside");
        HostBridge::sharedInstance()->setDebugLog([](const std::string&) {});
        // Callbacks posted by the host stay queued in this loop until a test calls runFrame().
        HostCallbacks::sharedInstance()->setFrameLoop(loop);
    }
    // Runs after the test body, when its local listeners are already destroyed, so the slots must
    // be emptied before another test can deliver to them. The back end is taken out before its
    // directory is deleted, and a fresh EngineFrameLoop replaces the manual one.
    void TearDown() override {
        HostBridge::sharedInstance()->setBackend(nullptr);
        HostBridge::sharedInstance()->setDebugLog(nullptr);
        HostCallbacks::sharedInstance()->resetSlots();
        HostCallbacks::sharedInstance()->setFrameLoop(std::make_shared<EngineFrameLoop>());
        fs::remove_all(dir);
    }

    // Installs a new host in place of the previous one and can be called several times in a test.
    // The log then starts over, while the files in the data directory and the launched list stay.
    // The env map stands for the whole process environment, so the real DISPLAY of the machine has
    // no influence.
    std::shared_ptr<DesktopHost> start(std::map<std::string, std::string> env = {}) {
        DesktopHostConfig config;
        config.resourceRoot = (dir / "res").string();
        config.dataDir = (dir / "data").string();
        config.logPath = (dir / "host.log").string();
        config.density = 2.f;
        // Follows getenv: an unknown name gives null, a name set to nothing gives an empty string.
        // The map is moved into the closure, so the returned pointers stay valid as long as that
        // closure lives.
        config.getenv = [env = std::move(env)](const char* name) -> const char* {
            auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        };
        // Records the command instead of starting a program and reports success. It captures the
        // fixture, so the host must not be used after the fixture is gone.
        config.launch = [this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        };
        auto host = std::make_shared<DesktopHost>(config);
        HostBridge::sharedInstance()->setBackend(host);
        return host;
    }
    // Creates missing parent folders, which is how res/strings comes to exist. The stream is a
    // temporary, so the file is flushed and closed by the end of the statement and can be read at
    // once.
    static void write(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // A file that cannot be opened reads as an empty string, so a missing file and an empty one
    // look the same here.
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Every line of the host log is one JSON object.
    std::vector<Json::Value> logRecords() const {
        std::vector<Json::Value> records;
        // Without a log file the loop does not run and the result is empty.
        std::ifstream in(dir / "host.log");
        // Splits at raw line breaks. A record whose text held an unescaped one would fall into two
        // pieces, and json() would report them.
        for (std::string line; std::getline(in, line);) {
            records.push_back(json(line));
            EXPECT_TRUE(records.back().isObject()) << line;
        }
        return records;
    }

    fs::path dir;
    // Shared with HostCallbacks, so the test runs the very queue that the host's events are posted
    // to.
    std::shared_ptr<ManualFrameLoop> loop = std::make_shared<ManualFrameLoop>();
    std::vector<std::vector<std::string>> launched;
};

// Covers three environments: no display variable, a Wayland display, and a DISPLAY that is set but
// empty. The wrapper's result does not tell whether a program was started; only the launched list
// and the notes in the log do.
TEST_F(DesktopHostTest, OpenURLStartsXdgOpenOnlyWithADisplayAndLogsEitherWay) {
    start();
    EXPECT_TRUE(HostActivity::openURL("http://example.test/?a=1&b=$(x)"));
    EXPECT_TRUE(launched.empty());
    // Replaces the first host and restarts the log, which is why the exact list of four records
    // below has nothing from the call above.
    start({{"WAYLAND_DISPLAY", "wayland-0"}});
    EXPECT_TRUE(HostActivity::openURL("http://example.test/?a=1&b=$(x)"));
    // xdg-open would take a leading dash as an option. The text is refused, yet the call still
    // answers true, and the list keeps its single entry.
    EXPECT_TRUE(HostActivity::openURL("--help"));
    ASSERT_EQ(launched.size(), 1u);
    // The address is one argument of its own, with & and $(x) unchanged, not part of a command
    // line to be split or expanded.
    EXPECT_THAT(launched[0], ElementsAre("xdg-open", "http://example.test/?a=1&b=$(x)"));
    EXPECT_THAT(
        logRecords(),
        ElementsAre(
            json(
                R"j({"kind":"call","class":"Tarvelo","method":"openURL","args":["http://example.test/?a=1&b=$(x)"]
})j"),
            json(R"j({"kind":"note","class":"Tarvelo","method":"openURL","text":"xdg-open started",
                     "args":["http://example.test/?a=1&b=$(x)"]
})j"),
            json(R"j({"kind":"call","class":"Tarvelo","method":"openURL","args":["--help"]})j"),
            json(
                R"j({"kind":"note","class":"Tarvelo","method":"openURL","text":"refused","args":["--help"]})j")));
    start({{"DISPLAY", ""}});  // set but empty: no display
    HostActivity::openURL("http://x.test");
    // The list belongs to the fixture and outlives the hosts, so the one entry is still the launch
    // made by the second host.
    EXPECT_EQ(launched.size(), 1u);
    EXPECT_THAT(logRecords(), Contains(json(R"j({"kind":"note","class":"Tarvelo","method":"openURL",
                                  "text":"no display: not opened","args":["http://x.test"]})j")));
}

// Sends one awkward string through two different methods and checks both the number of records and
// the text read back from them.
TEST_F(DesktopHostTest, TextFromOutsideStaysInsideItsOwnLogLine) {
    start();
    // A line break, quotes and a forged record, a control character and bytes that are not UTF-8.
    const std::string hostile = "http://x.test/\n{\"kind\":\"call\"}\"\\\x01\xff\xc3";
    HostActivity::openURL(hostile);
    AndroidUtils::setWallpaper(hostile);
    const std::vector<Json::Value> records = logRecords();
    // openURL with its note, getAndroidUtils, setWallpaper with its note: five lines, no more.
    ASSERT_EQ(records.size(), 5u);
    // The line break, quotes, backslash and control character come back unchanged after JSON
    // parsing. The bytes 0xff and 0xc3 cannot stand alone in UTF-8, and each becomes one U+FFFD.
    const std::string replaced = "http://x.test/\n{\"kind\":\"call\"}\"\\\x01\uFFFD\uFFFD";
    // Record 0 is a call and record 4 a note, so the replacement is checked for both kinds.
    EXPECT_EQ(records[0]["args"][0].asString(), replaced);
    EXPECT_EQ(records[4]["kind"].asString(), "note");
    EXPECT_EQ(records[4]["args"][0].asString(), replaced);
}

// Taking methods away imitates a host that does not have them. A wrapper must then fall back to
// its own default, and the defaults differ: no compass, but a connection.
TEST_F(DesktopHostTest, RemovedMethodsAreMissingAndTheConnectionQueryThenAnswersTrue) {
    std::shared_ptr<DesktopHost> host = start();
    EXPECT_TRUE(HostActivity::isCompassAvailable());
    EXPECT_TRUE(host->removeMethod(HostClasses::kActivity, "isCompassAvailable"));
    EXPECT_TRUE(host->removeMethod(HostClasses::kActivity, "isConnectionAvailable"));
    // removeMethod() answers true only when it took something away, so the second removal of the
    // same name answers false.
    EXPECT_FALSE(host->removeMethod(HostClasses::kActivity, "isConnectionAvailable"));
    EXPECT_FALSE(HostActivity::isCompassAvailable());
    EXPECT_TRUE(HostActivity::isConnectionAvailable());
    // Inherited methods go for every subclass.
    EXPECT_TRUE(host->removeMethod(HostClasses::kAbstractWebView, "fromNativeUpdateURL"));
    // Created as the MMO kind, whose host class inherits the method removed from the abstract one.
    HostWebView view(HostWebView::kMMO);
    EXPECT_FALSE(view.updateURL("http://world.test"));
    // Another method of the same object still works, so the removal took out a single method and
    // not the class.
    EXPECT_TRUE(view.enableScroll(false));
    const std::vector<Json::Value> records = logRecords();
    EXPECT_THAT(records,
                Contains(json(R"j({"kind":"missing","class":"Tarvelo","method":"isConnectionAvailable"})j")));
    // Calls on an object name it by its serial number.
    const auto missingURL = std::find_if(records.begin(), records.end(), [](const Json::Value& r) {
        return r["kind"] == "missing" && r["method"] == "fromNativeUpdateURL";
    });
    // Stops the test here if nothing was found, since the next lines dereference the iterator.
    ASSERT_NE(missingURL, records.end());
    // The record names the class of the object that was called, not the abstract class the method
    // was removed from.
    EXPECT_EQ((*missingURL)["class"].asString(), "MMOWebView");
    EXPECT_TRUE((*missingURL)["object"].isInt());
}

TEST_F(DesktopHostTest, UtilitiesAnswerTheBuildVersionsAndDensity) {
    start();
    // Both expected versions are macros that the build must define for this test.
    EXPECT_EQ(AndroidUtils::getAppVersion(), TARVELO_TEST_APP_VERSION);
    EXPECT_EQ(AndroidUtils::getBuildVersion(), TARVELO_TEST_BUILD_VERSION);
    // An exact comparison is fine: 2 is the density set in start() and a float holds it exactly.
    EXPECT_EQ(AndroidUtils::getDensity(), 2.f);
    Analytics::sharedAnalytics()->trackEvent(Analytics::kCategoryUser, Analytics::kActionClick,
                                             "crear usuario");
    std::vector<Json::Value> records = logRecords();
    ASSERT_FALSE(records.empty());
    Json::Value last = records.back();
    EXPECT_TRUE(last["object"].isInt());
    // The serial number depends on how many objects were made before. Its type is checked above,
    // and it is dropped so that the rest can be compared as a whole.
    last.removeMember("object");
    EXPECT_EQ(last, json(R"j({"kind":"call","class":"Analytics","method":"trackEvent",
                             "args":["usuario","click","crear usuario"]})j"));
}

// A picture is accepted by where it lies, not by how its name is written: an absolute path below
// the resource root works, and one outside does not.
TEST_F(DesktopHostTest, WallpapersAreCopiedIntoTheDataDirectoryFromThePackageOnly) {
    start();
    EXPECT_TRUE(AndroidUtils::setWallpaper("wallpapers/hd/12.png"));
    EXPECT_EQ(read(dir / "data/wallpaper.png"), "PNGDATA");
    // Names that leave the resource root, or do not exist, keep the current wallpaper.
    for (const std::string& bad : std::vector<std::string>{"../secret.txt", (dir / "secret.txt").string(),
                                                           "wallpapers/hd/13.png", "wallpapers/hd"}) {
        // The four names are a step up, an absolute path outside, a missing file and a folder. The
        // return value is left unchecked; what counts is that the earlier copy keeps its content.
        AndroidUtils::setWallpaper(bad);
        EXPECT_EQ(read(dir / "data/wallpaper.png"), "PNGDATA") << bad;
    }
    EXPECT_TRUE(AndroidUtils::setWallpaper((dir / "res/wallpapers/hd/12.png").string()));  // absolute, inside
    EXPECT_THAT(logRecords(), Contains(json(R"j({"kind":"note","class":"AndroidUtils","method":"setWallpaper",
                                                "text":"not a packaged picture","args":["../secret.txt"]})j")));
}

// Writes pictures through the wrapper and reads them back, then calls the host directly with a
// size that does not fit.
TEST_F(DesktopHostTest, SharedImagesBecomeNewPngFiles) {
    start();
    // Six pixels for a 3 by 2 picture, with alpha values of 0xff, 0x80, 0x00 and 0x7f. Comparing
    // them exactly shows that colour and alpha both survive the file, even where a pixel is fully
    // transparent.
    const std::vector<uint32_t> pixels = {0xff0000ffu, 0x80ff0000u, 0x00000000u,
                                          0xffffffffu, 0xff102030u, 0x7f7f7f7fu};
    ASSERT_TRUE(AndroidUtils::shareImage(pixels, 3, 2));
    // A second picture gets the next number and does not overwrite the first.
    ASSERT_TRUE(AndroidUtils::shareImage({0xff000000u}, 1, 1));
    std::vector<uint32_t> back;
    int w = 0;
    int h = 0;
    ASSERT_TRUE(PngFile::readARGB((dir / "data/shared_1.png").string(), back, w, h));
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(back, pixels);
    ASSERT_TRUE(PngFile::readARGB((dir / "data/shared_2.png").string(), back, w, h));
    // The vector still held six pixels from the first file, so this also shows that readARGB()
    // replaces the content and does not append.
    EXPECT_EQ(back, std::vector<uint32_t>{0xff000000u});
    // The host refuses a pixel count that disagrees with the size (a back end called directly).
    std::shared_ptr<DesktopHost> host = start();
    HostObjectPtr utils = HostActivity::androidUtils();
    // Three pixels are given where 2 by 2 needs four. The call still answers true because the
    // method was found and run; the refusal shows only as a note and as a file that is not there.
    EXPECT_TRUE(
        host->callMethod(*utils, "shareImage", "([III)V",
                         {HostValue::ofIntArray({1, 2, 3}), HostValue::ofInt(2), HostValue::ofInt(2)}));
    EXPECT_FALSE(fs::exists(dir / "data/shared_3.png"));
    const std::vector<Json::Value> records = logRecords();
    // Keeps size() - 2 below from wrapping round on a short log.
    ASSERT_GE(records.size(), 2u);
    // Pixels are summarised by their count.
    EXPECT_EQ(records[records.size() - 2]["args"], json(R"j([{"ints":3},2,2])j"));
    EXPECT_EQ(records.back(), json(R"j({"kind":"note","class":"AndroidUtils","method":"shareImage",
                                       "text":"refused: 3 pixels for 2x2","args":[]})j"));
}

TEST_F(DesktopHostTest, TheAssetManagerReadsBelowTheResourceRootOnly) {
    start();
    // Bytes above 0x7f must arrive unchanged, so the comparison is made on unsigned char.
    EXPECT_EQ(AndroidUtils::readAsset("strings/pt.mo"), (std::vector<unsigned char>{0xde, 0x12, 0x04, 0x95}));
    // A step up, an absolute path outside and a folder all give an empty result, the same as a
    // file without content.
    EXPECT_TRUE(AndroidUtils::readAsset("../secret.txt").empty());
    EXPECT_TRUE(AndroidUtils::readAsset((dir / "secret.txt").string()).empty());
    EXPECT_TRUE(AndroidUtils::readAsset("strings").empty());
    // The files were created as b, then a, and the file system promises no order, so the host has
    // to sort the names.
    EXPECT_THAT(AndroidUtils::getFilesInAssetsFolder("comics_creator/fondos"), ElementsAre("a.png", "b.png"));
    EXPECT_TRUE(AndroidUtils::getFilesInAssetsFolder("..").empty());
    EXPECT_TRUE(AndroidUtils::getFilesInAssetsFolder("nothing_here").empty());
}

struct KeyboardRecorder : HostKeyboardListener {
    // Notes the text before judging it, so refused texts appear in the list too. The limit is in
    // UTF-8 bytes: "Olá" has 4 and passes, while two emoji of 4 bytes each bring it to 12 and are
    // refused. The field must be set before the first change arrives.
    bool onHostKeyboardInputTextChanged(int id) override {
        events.push_back("changed " + std::to_string(id) + " " + field->getInput());
        return field->getInput().size() <= 5;
    }
    void onHostKeyboardInputDone(int id) override { events.push_back("done " + std::to_string(id)); }
    HostKeyboardField* field = nullptr;
    std::vector<std::string> events;
};

// Follows the field from hidden to shown, typed into and closed. Changes are put to the listener
// at once, because its answer decides whether the text stays; the closing event waits for the
// frame.
TEST_F(DesktopHostTest, TypedTextReachesTheKeyboardListenerWhichMayRefuseIt) {
    std::shared_ptr<DesktopHost> host = start();
    HostKeyboardField field(4);
    KeyboardRecorder listener;
    listener.field = &field;
    HostCallbacks::sharedInstance()->keyboardSlot().set(&listener);
    // typeText() answers whether a shown field took the input, not whether the listener kept it.
    // It is false here and true for the refused emoji below.
    EXPECT_FALSE(host->typeText("x"));  // not shown yet
    field.show();
    EXPECT_EQ(host->shownKeyboardId(), 4);
    EXPECT_TRUE(host->typeText("Olá"));
    EXPECT_TRUE(host->typeText("😀😀"));  // too long for the listener: undone
    EXPECT_EQ(field.getInput(), "Olá");
    // Setting replaces the whole text, under the same refusal rule.
    EXPECT_TRUE(host->setText("Oi"));
    EXPECT_EQ(field.getInput(), "Oi");
    // Six bytes, one over the limit. The field returns to "Oi", the text before this call, and
    // does not end up empty.
    EXPECT_TRUE(host->setText("123456"));
    EXPECT_EQ(field.getInput(), "Oi");
    EXPECT_TRUE(host->typeText("!"));
    EXPECT_EQ(field.getInput(), "Oi!");
    // Hides the field immediately, so setText() fails straight after, while the listener hears of
    // it only in runFrame().
    EXPECT_TRUE(host->keyboardDone());
    EXPECT_FALSE(field.isActive());
    EXPECT_FALSE(host->setText("late"));  // hidden again
    loop->runFrame();
    EXPECT_THAT(listener.events, ElementsAre("changed 4 Olá", "changed 4 Olá😀😀", "changed 4 Oi",
                                             "changed 4 123456", "changed 4 Oi!", "done 4"));
    const std::vector<Json::Value> records = logRecords();
    EXPECT_THAT(records, Contains(json(R"j({"kind":"callback","class":"KeyboardInput",
                                           "method":"nativeOnKeyboardInputDone","args":[4]})j")));
    EXPECT_THAT(records, Contains(json(R"j({"kind":"note","class":"KeyboardInput",
                                           "method":"nativeOnKeyboardInputTextChanged","text":"change refused",
                                           "args":[4]})j")));
}
TEST_F(DesktopHostTest, TheLogHidesTokensAndPasswordsAndKeepsTheRestOfTheAddress) {
    std::shared_ptr<DesktopHost> host = start();
    // Pairs an address with the form it must have in the log. The value is replaced up to the next
    // & or the end, so "&b=2#x" after a token stays readable, and an empty value is hidden as
    // well.
    const struct {
        std::string url;
        std::string logged;
    } cases[] = {
        {"http://w.test/index.html?screen=MMO&time=5&accessToken=tokA1",
         "http://w.test/index.html?screen=MMO&time=5&accessToken=<hidden>"},
        {"http://w.test/a?access_token=t%20k&b=2#x", "http://w.test/a?access_token=<hidden>&b=2#x"},
        {"zoroderereza://register?username=nico&password=s3cret",
         "zoroderereza://register?username=nico&password=<hidden>"},
        {"http://w.test/?accessToken=", "http://w.test/?accessToken=<hidden>"},
        // Only whole parameter names: these are not secrets.
        {"http://w.test/?myaccessToken=1&xpassword=2", "http://w.test/?myaccessToken=1&xpassword=2"},
    };
    for (const auto& c : cases) {
        HostActivity::openURL(c.url);
    }
    HostWebView page(HostWebView::kNormal);
    page.updateURL(cases[0].url);
    // Given a size and made visible so that the host has an overlay item for it, whose label is
    // then checked.
    page.setFrame(0, 0, 100, 100);
    page.setVisible(true);
    // The drawn stand-in shows its address without the token.
    ASSERT_EQ(host->overlayItems().size(), 1u);
    EXPECT_EQ(host->overlayItems()[0].label.find("tokA1"), std::string::npos)
        << host->overlayItems()[0].label;
    // The second argument is the password; the host must hide it in the callback's record while
    // the name stays.
    EXPECT_TRUE(host->inject("nativeSetCredentialsAfterRegister", {"nico", "s3cret"}));
    std::vector<std::string> logged;
    std::string all;
    for (const Json::Value& r : logRecords()) {
        // Collects every record as text, so the searches at the end also cover notes, web view
        // calls and callbacks.
        all += HostLog::line(r);
        // With no display each openURL also writes a note. Counting only the calls leaves one
        // entry for each case, in the same order.
        if (r["method"].asString() == "openURL" && r["kind"].asString() == "call") {
            logged.push_back(r["args"][0].asString());
        }
        if (r["method"].asString() == "nativeSetCredentialsAfterRegister") {
            EXPECT_EQ(r["args"], json(R"j(["nico","<hidden>"])j"));
        }
    }
    // Equal sizes are needed before the loop uses one index for both lists.
    ASSERT_EQ(logged.size(), std::size(cases));
    for (size_t i = 0; i < logged.size(); ++i) {
        EXPECT_EQ(logged[i], cases[i].logged);
    }
    EXPECT_THAT(all, HasSubstr("screen=MMO&time=5&accessToken=<hidden>"));  // the web view's address too
    EXPECT_THAT(all, ::testing::Not(HasSubstr("tokA1")));
    EXPECT_THAT(all, ::testing::Not(HasSubstr("s3cret")));
}

// Receives compass and banner events. Headings are cut to whole degrees to keep the expected text
// simple.
struct ViewRecorder : HostCompassListener, HostBannerListener {
    void onHostCompassUpdate(float h) override { events.push_back("heading " + std::to_string(int(h))); }
    void onHostBannerAdLoad() override { events.push_back("banner loaded"); }
    std::vector<std::string> events;
};

// Sends callbacks by name with text arguments, as if typed, and checks three results: the events
// at the listeners, the overlay items and the log records.
TEST_F(DesktopHostTest, InjectedCallbacksReachTheirSlotsAndUpdateTheStandIns) {
    std::shared_ptr<DesktopHost> host = start();
    struct Plain : HostWebViewLoadListener {
        void onHostWebViewEndLoad(bool ok) override { events->push_back(ok ? "plain ok" : "plain failed"); }
        std::vector<std::string>* events;
    } plain;
    struct Game : HostGameWebViewListener {
        void onHostWebViewBeginLoad() override { events->push_back("game begin"); }
        void onHostNativeCall(const std::string& n, const std::string& j) override {
            events->push_back("game " + n + " " + j);
        }
        std::vector<std::string>* events;
    } game;
    ViewRecorder rec;
    // All the recorders write into one list, so the order between different slots can be checked
    // as well. The pointers must be set before the frame runs.
    plain.events = &rec.events;
    game.events = &rec.events;
    HostCallbacks* cb = HostCallbacks::sharedInstance();
    cb->compassSlot().set(&rec);
    cb->bannerSlot().set(&rec);
    cb->plainWebViewSlot().set(&plain);
    cb->gameWebViewSlot().set(&game);

    EXPECT_TRUE(HostCompass::start());
    EXPECT_TRUE(host->compassRunning());
    // The argument is text and is turned into a number: the log below has 90.0, not a string.
    EXPECT_TRUE(host->inject("nativeOnCompassUpdate", {"90"}));
    HostBanner banner;
    banner.setPlacementId("home-small");
    banner.setFrame(10, 20, 150, 125);
    banner.setVisible(true);
    EXPECT_TRUE(host->inject("nativeOnBannerAdLoad", {}));
    {
        HostWebView page(HostWebView::kNormal);
        page.updateURL("https://page.test");
        page.setFrame(0, 0, 400, 300);
        page.setVisible(true);
        // Without a class name a web view callback goes to the newest view, at this point the
        // plain page.
        EXPECT_TRUE(host->inject("nativeOnEndLoad", {"true"}));
        HostWebView gameView(HostWebView::kMinigames, false);
        EXPECT_TRUE(host->inject("nativeOnBeginLoad", {}));  // the newest view: the game one
        EXPECT_TRUE(host->inject("nativeOnNativeCall", {"finishGame", "{\"params\":{}}"}));
        // The class name in front picks the plain view even though the game view is newer.
        EXPECT_TRUE(host->inject("NativeWebView.nativeOnEndLoad", {"false"}));
        const std::vector<DesktopOverlayItem> items = host->overlayItems();
        // Only the banner and the page count; the game view was never given a frame or made
        // visible.
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[0].kind, "banner");
        EXPECT_EQ(items[0].label, "banner home-small");
        EXPECT_EQ(items[0].height, 125);
        EXPECT_EQ(items[1].kind, "webview");
        EXPECT_EQ(items[1].label, "https://page.test (loaded)");
    }
    // The banner was created outside the block and is still alive, so it is the one item left.
    EXPECT_EQ(host->overlayItems().size(), 1u);  // the removed views are gone
    // Nothing has reached the listeners until now; they then get the events in the order of
    // injection.
    loop->runFrame();
    EXPECT_THAT(rec.events, ElementsAre("heading 90", "banner loaded", "plain ok", "game begin",
                                        "game finishGame {\"params\":{}}", "plain failed"));
    const std::vector<Json::Value> records = logRecords();
    EXPECT_THAT(records, Contains(json(R"j({"kind":"callback","class":"CompassReader",
                                           "method":"nativeOnCompassUpdate","args":[90.0]})j")));
    EXPECT_THAT(records, Contains(json(R"j({"kind":"callback","class":"XWalkNativeWebView",
                                           "method":"nativeOnBeginLoad","args":[]})j")));
    EXPECT_THAT(records, Contains(json(R"j({"kind":"callback","class":"XWalkNativeWebView",
                                           "method":"nativeOnNativeCall","args":["finishGame","{\"params\":{}}"]})j")));
}

// A refused injection must answer false, give a reason and leave nothing in the queue.
TEST_F(DesktopHostTest, BadInjectionsAreRefusedWithAReason) {
    std::shared_ptr<DesktopHost> host = start();
    struct Case {
        std::string callback;
        std::vector<std::string> args;
        std::string reason;
    };
    // "nan" can be read as a number but is no heading, and 99999999999 does not fit a 32-bit id.
    // The "no web view" case depends on the loop running before the page below is created.
    const Case cases[] = {
        {"nativeOnCompassUpdate", {"north"}, "not a heading"},
        {"nativeOnCompassUpdate", {"nan"}, "not a heading"},
        {"nativeOnCompassUpdate", {}, "takes 1 argument"},
        {"nativeOnBackKeyPressed", {"x"}, "takes 0 arguments"},
        {"nativeOnKeyboardInputDone", {"99999999999"}, "not an input id"},
        {"nativeOnEndLoad", {"maybe"}, "takes true or false"},
        {"nativeOnBeginLoad", {}, "no web view"},
        {"nativeOnFly", {}, "unknown host callback"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so a reason left by an earlier one cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(host->inject(c.callback, c.args, &error)) << c.callback;
        EXPECT_THAT(error, HasSubstr(c.reason)) << c.callback;
    }
    HostWebView page(HostWebView::kNormal);
    std::string error;
    // A view exists now, but native calls belong to game views, so the reason differs from the one
    // in the table.
    EXPECT_FALSE(host->inject("nativeOnNativeCall", {"a", "{}"}, &error));
    EXPECT_THAT(error, HasSubstr("plain web view"));
    // Covers all the refusals above: none of them posted anything to the loop.
    EXPECT_EQ(loop->pending(), 0u);
}

TEST_F(DesktopHostTest, AnUnwritableLogIsReported) {
    DesktopHostConfig config;
    config.logPath = (dir / "no_such_dir/host.log").string();
    // The log's folder does not exist and the host does not create it. This host is never given to
    // the bridge, so it needs no other setting.
    EXPECT_FALSE(DesktopHost(config).logReady());
}

}  // namespace
