// The desktop host's web views on the real browser engine. The project's setup installs it; these tests
// fail, saying so, where it is missing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <system_error>
#include <thread>

#include "host/EngineFrameLoop.h"
#include "host/HostActivity.h"
#include "host/HostBridge.h"
#include "host/HostCallbacks.h"
#include "host/HostWebView.h"
#include "host/desktop/DesktopHost.h"
#include "host/desktop/DevToolsMessage.h"
#include "platform/host/ManualFrameLoop.h"
#include "platform/host/fuzz/FeedDevToolsMessage.h"

namespace fs = std::filesystem;
using ::testing::Contains;
using ::testing::HasSubstr;

namespace {

constexpr const char* kEngine = "chromium";

// The shell's `command -v` exits with zero when it finds the program; its output is thrown away.
bool installed(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// One object listens on several slots and turns each callback into a short string in a single
// list, so a test can look for an event without caring which slot delivered it. Addresses are kept
// apart from the events because they contain the test's own directory.
struct Recorder : HostGameWebViewListener, HostMMOListener {
    void onHostWebViewBeginLoad() override { events.push_back("begin"); }
    void onHostWebViewEndLoad(bool ok) override { events.push_back(ok ? "end ok" : "end failed"); }
    void onHostNativeCallFrom(const std::string& n, const std::string& j, const std::string& url) override {
        // The frame inside the page makes its own call, named "inner". Keeping its address apart
        // stops it from overwriting the page's, whichever call comes last.
        events.push_back("call " + n + " " + j);
        (n == "inner" ? innerUrl : lastUrl) = url;
    }
    void onHostCloseMMO() override { events.push_back("close"); }
    std::vector<std::string> events;
    std::string lastUrl;
    std::string innerUrl;
};

class BrowserWebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(installed(kEngine)) << kEngine << " is not installed: run scripts/setup";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name keep tests that run at the same time out of each other's files.
        // The directory is then removed first, in case an earlier process with the same id left
        // one behind.
        dir = fs::temp_directory_path() / ("browser_views_" + std::to_string(getpid()) + "_" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "res/pages");
        // The page calls "hello" as soon as it loads, reports presses and keys, and defines
        // startGame but no pauseGame, which a test relies on. Its zero margin and the inner
        // frame's position leave the area that the tests press clear. The inner frame comes from a
        // data: address and so does not share the page's origin.
        write(
            "pages/plain.html",
            "<!DOCTYPE html><html><body style='margin:0;background:#10a050'>"
            "<script>"
            "document.addEventListener('mousedown', function (e) {"
            "  window.nativeBridge.call('tap', JSON.stringify({params:{x:e.clientX, y:e.clientY}}));"
            "});"
            "document.addEventListener('keydown', function (e) { window.nativeBridge.call('key', e.key); });"
            "window.startGame = function () { window.nativeBridge.call('started', '{}'); };"
            "window.nativeBridge.call('hello', '{\"params\":{\"a\":1}}');"
            "</script><iframe style='position:absolute;left:250px;top:150px;width:40px;height:30px;border:0' "
            "src=\"data:text/html,<script>window.nativeBridge.call('inner','{}')</script>\">"
            "</iframe></body></html>");
        HostBridge::sharedInstance()->setDebugLog([](const std::string&) {});
        // The callbacks object is shared by the whole process and keeps this loop and the pointers
        // to `rec` set below, so TearDown has to undo them before the fixture is destroyed.
        HostCallbacks::sharedInstance()->setFrameLoop(loop);
        HostCallbacks* cb = HostCallbacks::sharedInstance();
        cb->plainWebViewSlot().set(static_cast<HostGameWebViewListener*>(&rec));
        cb->gameWebViewSlot().set(&rec);
        cb->mmoSlot().set(&rec);
    }
    void TearDown() override {
        // The fixture lets go of the host while the listeners and the directory still exist. The
        // bridge was given the same shared pointer, so its backend is cleared as well before the
        // slots are reset and the files removed.
        host.reset();
        HostBridge::sharedInstance()->setBackend(nullptr);
        HostBridge::sharedInstance()->setDebugLog(nullptr);
        HostCallbacks::sharedInstance()->resetSlots();
        HostCallbacks::sharedInstance()->setFrameLoop(std::make_shared<EngineFrameLoop>());
        fs::remove_all(dir);
    }
    // `name` is relative to the resource root and its directory must already exist, since opening
    // a stream creates none. The temporary stream closes at the end of the statement, so the file
    // is complete on return.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir / "res" / name) << text;
    }
    // Makes the host and installs it as the bridge's backend, so a test calls this before it
    // creates a view.
    void start(const std::string& engine = kEngine) {
        DesktopHostConfig config;
        config.resourceRoot = (dir / "res").string();
        config.dataDir = dir.string();
        config.logPath = (dir / "host.log").string();
        config.webEngine = engine;
        host = std::make_shared<DesktopHost>(config);
        HostBridge::sharedInstance()->setBackend(host);
    }
    // Turns the frame loop until `done` holds or a few seconds pass.
    bool until(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            // The frame comes before the check, so at least one runs even if `done` already holds.
            // The short sleep after a failed check leaves the browser's own processes time to
            // work.
            loop->runFrame();
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    // Searches everything recorded so far: an event that has already come succeeds at once, and a
    // second one of the same text cannot be told from the first.
    bool seen(const std::string& event) {
        return until(
            [&] { return std::find(rec.events.begin(), rec.events.end(), event) != rec.events.end(); });
    }
    // Reads the file afresh on each call, so until() can poll it while the host writes. A file
    // that does not exist yet gives an empty string.
    std::string log() {
        std::ifstream in(dir / "host.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir;
    std::shared_ptr<ManualFrameLoop> loop = std::make_shared<ManualFrameLoop>();
    std::shared_ptr<DesktopHost> host;
    Recorder rec;
};

TEST_F(BrowserWebViewTest, APackagedPageLoadsDrawsItsPictureAndCallsTheLibraryWithItsAddress) {
    start();
    ASSERT_TRUE(host->webEngineRunning());
    HostWebView view(HostWebView::kMinigames, true);
    view.setFrame(20, 10, 320, 200);
    view.setVisible(true);
    view.updateURL("file:///android_asset/pages/plain.html?lang=es");

    EXPECT_TRUE(seen("begin"));
    EXPECT_TRUE(seen("end ok"));
    EXPECT_TRUE(seen("call hello {\"params\":{\"a\":1}}"));
    // The packaged-asset prefix has been turned into a path under the resource root, and the query
    // has been kept.
    EXPECT_EQ(rec.lastUrl, "file://" + (dir / "res/pages/plain.html").string() + "?lang=es");
    // A frame inside the page is not the page: its call comes with its own origin.
    EXPECT_TRUE(seen("call inner {}"));
    EXPECT_EQ(rec.innerUrl.find("file://"), std::string::npos) << rec.innerUrl;
    // The picture can arrive later than the end of the load, so it is waited for separately.
    ASSERT_TRUE(until([&] {
        std::vector<DesktopOverlayItem> items = host->overlayItems();
        return items.size() == 1 && items[0].picture != nullptr;
    }));
    const DesktopOverlayItem item = host->overlayItems().at(0);
    EXPECT_EQ(item.x, 20);
    EXPECT_EQ(item.width, 320);
    EXPECT_THAT(item.label, HasSubstr("(loaded)"));
    EXPECT_GT(item.picture->size(), 8u);
    EXPECT_EQ(item.picture->at(0), 0xFF);  // a JPEG
    EXPECT_EQ(item.picture->at(1), 0xD8);

    // A press inside the frame reaches the page in its own coordinates; outside, the app keeps it.
    EXPECT_FALSE(host->webViewPointer(BrowserWebViews::Pointer::Down, 5, 5));
    // The view's corner is at (20, 10), so the window point (30, 40) is (10, 30) in the page, as
    // the tap below reports. The point (5, 5) lies left of and above the view.
    EXPECT_TRUE(host->webViewPointer(BrowserWebViews::Pointer::Down, 30, 40));
    EXPECT_TRUE(host->webViewPointer(BrowserWebViews::Pointer::Up, 30, 40));
    EXPECT_TRUE(seen("call tap {\"params\":{\"x\":10,\"y\":30}}"));
    // Keys go to the page that took the last press.
    EXPECT_TRUE(host->webViewKey("Enter", 13));
    EXPECT_TRUE(seen("call key Enter"));

    // The game calls reach the page's functions; a page without one says so in the log.
    EXPECT_TRUE(view.startGame());
    EXPECT_TRUE(seen("call started {}"));
    // True does not mean that the page has the function: this page has no pauseGame, and only the
    // log tells.
    EXPECT_TRUE(view.pauseGame());
    EXPECT_TRUE(until([&] { return log().find("pauseGame not implemented") != std::string::npos; }));
    EXPECT_THAT(log(), HasSubstr("\"method\":\"nativeOnNativeCall\""));
}

TEST_F(BrowserWebViewTest, APageThatCannotLoadEndsItsLoadWithFailure) {
    start();
    HostWebView view(HostWebView::kNormal);
    view.setFrame(0, 0, 200, 100);
    // Port 9 on loopback has nobody listening.
    view.updateURL("http://127.0.0.1:9/nothing.html");
    // Waiting for the failure gives the next check its meaning; an empty list would also contain
    // no "end ok".
    EXPECT_TRUE(seen("end failed"));
    EXPECT_THAT(rec.events, ::testing::Not(Contains("end ok")));
}

TEST_F(BrowserWebViewTest, TheRegistrationPageOpensOverTheWindowAndItsReturnHandsOverTheAccount) {
    // The button returns with an account and the link without one. In the password %20 is a space
    // and %26 an ampersand, so it must be split from the query before decoding, or "p w&" would
    // lose its end. Both returns use the scheme that the callback_url of their opening call does
    // not name, so either scheme has to be recognised.
    write("pages/register.html",
          "<!DOCTYPE html><html><body style='margin:0;background:#f7a531'>"
          "<button id='b' style='position:absolute;left:100px;top:100px;width:200px;height:80px' "
          "onclick=\"location.href='zoroderereza://register?username=nico&password=p%20w%26'\">Crear</button>"
          "<a href='mundotarvelo://register' style='position:absolute;left:100px;top:300px;width:200px;"
          "height:60px;display:block'>Volver</a>"
          "</body></html>");
    struct Registered : HostAppEventsListener {
        void onHostCredentialsAfterRegister(const std::string& u, const std::string& p) override {
            seen.push_back(u + "|" + p);
        }
        std::vector<std::string> seen;
    } registered;
    HostCallbacks::sharedInstance()->appEventsSlot().set(&registered);
    // Built here and not through start() because the window size matters: the outside page has to
    // cover all of it.
    DesktopHostConfig config;
    config.resourceRoot = (dir / "res").string();
    config.logPath = (dir / "host.log").string();
    config.webEngine = kEngine;
    config.windowWidth = 640;
    config.windowHeight = 480;
    host = std::make_shared<DesktopHost>(config);
    HostBridge::sharedInstance()->setBackend(host);

    // Any other address the app opens goes the usual way (no display here: not opened).
    HostActivity::openURL("http://127.0.0.1:9/inicio/padres-ingreso.html");
    EXPECT_TRUE(host->overlayItems().empty());
    HostActivity::openURL(
        "file:///android_asset/pages/register.html?utm_source=app"
        "&callback_url=mundotarvelo://register&user_properties=[\"username\",\"password\"]");
    // A press only makes sense once the page has been drawn and the views have no work pending.
    ASSERT_TRUE(until([&] {
        std::vector<DesktopOverlayItem> items = host->overlayItems();
        return items.size() == 1 && items[0].picture != nullptr && !host->webViewsBusy();
    }));
    const DesktopOverlayItem page = host->overlayItems().at(0);
    EXPECT_EQ(page.serial, BrowserWebViews::kOutsidePage);
    EXPECT_EQ(page.width, 640);
    EXPECT_EQ(page.height, 480);
    // The button spans 100 to 300 across and 100 to 180 down, so this is its centre.
    EXPECT_TRUE(host->webViewPointer(BrowserWebViews::Pointer::Down, 200, 140));
    EXPECT_TRUE(host->webViewPointer(BrowserWebViews::Pointer::Up, 200, 140));
    // Both halves of the return are awaited: the account handed over and the page closed.
    ASSERT_TRUE(until([&] { return !registered.seen.empty() && host->overlayItems().empty(); }));
    EXPECT_THAT(registered.seen, ::testing::ElementsAre("nico|p w&"));
    // The outside page is nobody's web view: no load of it reached the views' listeners.
    EXPECT_TRUE(rec.events.empty());
    // The listener receives the real password, while the logged call shows a placeholder in its
    // place.
    EXPECT_THAT(log(), HasSubstr("\"args\":[\"nico\",\"<hidden>\"]"));
    EXPECT_THAT(log(), HasSubstr("shown on the host's outside page"));
    EXPECT_THAT(log(), ::testing::Not(HasSubstr("p w&")));

    // Back to the app without an account: the page closes and nothing is handed over.
    HostActivity::openURL("file:///android_asset/pages/register.html?callback_url=zoroderereza://register");
    ASSERT_TRUE(until([&] { return !host->overlayItems().empty() && !host->webViewsBusy(); }));
    // Inside the link, which spans 100 to 300 across and 300 to 360 down.
    EXPECT_TRUE(host->webViewPointer(BrowserWebViews::Pointer::Down, 150, 320));
    EXPECT_TRUE(host->webViewPointer(BrowserWebViews::Pointer::Up, 150, 320));
    ASSERT_TRUE(until([&] { return host->overlayItems().empty(); }));
    // Still the one account from the first visit.
    EXPECT_EQ(registered.seen.size(), 1u);
    EXPECT_THAT(log(), HasSubstr("a registration return without a name and password"));
}

TEST_F(BrowserWebViewTest, TheOnlineWorldsCloseButtonAndHiddenViewsTakeNoTaps) {
    write("pages/world.html",
          "<!DOCTYPE html><html><body><script>window.nativeBridge.closeMMO();</script></body></html>");
    start();
    HostWebView view(HostWebView::kMMO);
    view.setFrame(0, 0, 200, 100);
    view.updateURL("file:///android_asset/pages/world.html");
    // The page asks to be closed while it loads, so no press is needed for this event.
    EXPECT_TRUE(seen("close"));
    view.setVisible(false);
    // The point lies within the 200 x 100 frame, so it is the hidden state that refuses the press.
    EXPECT_FALSE(host->webViewPointer(BrowserWebViews::Pointer::Down, 10, 10));
}

TEST_F(BrowserWebViewTest, WithoutTheBrowserTheViewsAreDrawnStandInsAndTheLogSaysSoOnce) {
    // A name that cannot be found still gives a working host, only without an engine.
    start("no-such-browser-here");
    EXPECT_FALSE(host->webEngineRunning());
    HostWebView a(HostWebView::kNormal);
    // This second view is never shown, which is why one overlay item is expected. It is there so
    // that a message written once per view would appear twice in the log.
    HostWebView b(HostWebView::kMMO);
    a.setFrame(0, 0, 100, 100);
    a.setVisible(true);
    a.updateURL("http://127.0.0.1:1/a.html");
    std::vector<DesktopOverlayItem> items = host->overlayItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].picture, nullptr);
    const std::string text = log();
    const size_t first = text.find("no browser engine");
    ASSERT_NE(first, std::string::npos);
    // Searching on from just past the first match finds any repetition.
    EXPECT_EQ(text.find("no browser engine", first + 1), std::string::npos);
}

// Processes whose command line names `needle`.
int processesNaming(const std::string& needle) {
    int count = 0;
    std::error_code error;
    // The error-code forms are used so that a failing step ends the loop instead of throwing.
    for (fs::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
        // A process can end between the listing and the read (the read then fails): it names nothing.
        std::string cmdline;
        if (FILE* f = std::fopen((it->path() / "cmdline").c_str(), "rb")) {
            char chunk[4096];
            size_t n = 0;
            // Read in chunks until nothing is left, since files under /proc do not announce their
            // size. Arguments are separated by zero bytes, so `needle` has to lie within a single
            // one.
            while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
                cmdline.append(chunk, n);
            }
            std::fclose(f);
        }
        count += cmdline.find(needle) != std::string::npos ? 1 : 0;
    }
    return count;
}

// Kills and reaps a forked child when the test leaves early, so that a failure cannot leave it paused
// (holding the test's output open) until the test's time-out.
struct ChildReaper {
    // Zero or less means there is nothing to reap. The check matters because kill() with -1 would
    // signal every process it is allowed to.
    pid_t pid;
    ~ChildReaper() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

TEST_F(BrowserWebViewTest, ABrowserDiesWithItsCrashedHostAndTheNextHostClearsItsProfile) {
    // The child reports through this pipe once its browser is up, so the parent does not have to
    // guess how long to wait.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    // The child plays the host that crashes. It waits in pause() to be killed; _exit keeps it from
    // running the parent's test code or static destructors if a signal ever wakes it.
    if (child == 0) {
        start();
        HostWebView view(HostWebView::kNormal);
        view.updateURL("file:///android_asset/pages/plain.html");
        // One byte says whether the engine came up. The system call is written as ::write because
        // a plain write names the fixture's helper.
        const char ok = host->webEngineRunning() ? '1' : '0';
        (void)!::write(ready[1], &ok, 1);
        pause();
        _exit(0);
    }
    ASSERT_GT(child, 0);
    ChildReaper reaper{child};
    // With its own copy of the write end open, the parent would never see end of file, and the
    // read below would block if the child died without writing.
    close(ready[1]);
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    close(ready[0]);
    ASSERT_EQ(ok, '1');
    // The profile's name carries the host's process id, so this prefix picks out this child's
    // browser both in the process list and in the directory.
    const std::string profile = "/tmp/tarvelo-browser-" + std::to_string(child) + "-";
    EXPECT_GT(processesNaming(profile), 0);

    // SIGKILL cannot be caught, so no destructor of the host runs and the browser has to end
    // without being told to.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // The child has been reaped, so its id may be given to another process; the reaper must not
    // signal it again.
    reaper.pid = -1;
    // The browser's processes need a moment to go, so they are polled for.
    EXPECT_TRUE(until([&] { return processesNaming(profile) == 0; }));

    // Starting another host is what removes the dead one's profile.
    start();
    ASSERT_TRUE(host->webEngineRunning());
    bool left = false;
    for (const auto& entry : fs::directory_iterator("/tmp")) {
        // rfind from position 0 matches only at the start, which makes it a prefix test; whatever
        // follows the last dash is free.
        left = left || entry.path().string().rfind(profile, 0) == 0;
    }
    EXPECT_FALSE(left);
}

struct MessageCase {
    const char* text;
    bool ok;
};

class DevToolsMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(DevToolsMessageTest, OnlyWellFormedAnswersAndEventsAreTaken) {
    DevToolsMessage m;
    std::string why;
    EXPECT_EQ(DevToolsMessage::parse(GetParam().text, m, &why), GetParam().ok)
        << GetParam().text << " " << why;
}

// An answer needs a numeric id that is not negative, and a result or an error. An event needs a
// method that is text; its params, if given, must be an object and its sessionId text. Text after
// the object and a repeated key are refused as well, so no message can be read in two ways.
INSTANTIATE_TEST_SUITE_P(
    Cases, DevToolsMessageTest,
    ::testing::Values(MessageCase{R"({"id":3,"result":{"a":1}})", true},
                      MessageCase{R"({"id":3,"error":{"code":-1,"message":"no"}})", true},
                      MessageCase{R"({"method":"Page.loadEventFired","params":{},"sessionId":"S"})", true},
                      MessageCase{R"({"id":-1,"result":{}})", false},
                      MessageCase{R"({"id":"3","result":{}})", false}, MessageCase{R"({"id":3})", false},
                      MessageCase{R"({"method":5})", false},
                      MessageCase{R"({"method":"x","params":[]})", false},
                      MessageCase{R"({"method":"x","sessionId":1})", false}, MessageCase{"[1,2]", false},
                      MessageCase{"{\"id\":1,\"result\":{}} trailing", false}, MessageCase{"", false},
                      MessageCase{R"({"id":1,"result":{},"id":2})", false}));

TEST(DevToolsMessageFuzzSeeds, EverySeedOfTheFuzzCorpusIsReadWithoutHarm) {
    int seeds = 0;
    for (const auto& entry : fs::directory_iterator(TARVELO_DEVTOOLS_CORPUS)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // Nothing is returned to compare: a seed passes when reading it neither crashes nor
        // throws.
        feedDevToolsMessage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++seeds;
    }
    // Keeps an empty directory from passing as a success.
    EXPECT_GE(seeds, 5);
}

}  // namespace
