/*
 * Runs the app, a lone document or a given scene on the desktop engine, in a window or headless,
 * from start to tear-down. run() checks the options, setUp() builds the engine state, the host,
 * the input objects and the display in that order, and startFirstScene() picks the scene. After
 * that either a scenario drives the commands, such as simulate(), settle(), touch() and
 * screenshot(), or runWindowLoop() turns frames until the window closes. Both ways advance the app
 * through step(). The commands rely on host_, display_ and input_, which live from setUp() to
 * tearDown().
 */
#include "tarvelo/DesktopRunner.h"

#include "app/Navigator.h"
#include "app/ScreenIds.h"
#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/InputRouter.h"
#include "engine/Prefs.h"
#include "engine/Rand.h"
#include "engine/ReleasePool.h"
#include "engine/Stage.h"
#include "engine/controls/Device.h"
#include "engine/render/SurfaceCache.h"
#include "host/EngineFrameLoop.h"
#include "host/HostBridge.h"
#include "host/HostCallbacks.h"
#include "host/desktop/DesktopHost.h"
#include "images/ImageDecodeQueue.h"
#include "net/Request.h"
#include "profile/ParentalControlDialog.h"
#include "service/DeploymentSettings.h"
#include "service/URLsManager.h"
#include "startup/AppScreens.h"
#include "tarvelo/AppLauncher.h"
#include "tarvelo/DocumentScene.h"
#include "tarvelo/KeyboardRouter.h"
#include "tarvelo/MouseFingers.h"
#include "tarvelo/RequestActivity.h"
#include "tarvelo/RunnerDisplay.h"
#include "tarvelo/ScenarioParser.h"
#include "tarvelo/ScenarioRunner.h"
#include "tarvelo/SceneDump.h"
#include "tarvelo/WindowInput.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#ifndef TARVELO_DEFAULT_PACK
#define TARVELO_DEFAULT_PACK "resources/pack"
#endif

namespace {

namespace fs = std::filesystem;

constexpr float kDesignWidth = 1024.f;
constexpr float kDesignHeight = 768.f;
// A slow real-time frame counts as this much at most, so that a stall does not leap the app ahead.
constexpr float kMaxRealtimeStep = 0.25f;
// A decode that takes longer than this is given up on for the frame, so a stuck loader cannot hang a run.
constexpr double kDecodeWaitSeconds = 30.0;
constexpr uint32_t kRandomSeed = 20150307;
// How long `open` waits for the home: the splash alone takes 5 s, an automatic log-in a request or two.
constexpr double kHomeWaitSeconds = 30.0;
// 3600 frames, a second limit beside the seconds: simulated frames can run far faster than the
// clock, so the seconds alone would let very many pass.
constexpr int kHomeWaitFrames = 60 * 60;
const std::vector<std::string> kDocumentSearchPaths = {"spritehelper", "graphics/sd/sheets", "graphics/sd",
                                                       "comics_creator/sd"};

// An empty name stays empty, since adding the slash would turn it into the root folder.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

bool makeParent(const std::string& path, std::string& error) {
    const fs::path parent = fs::path(path).parent_path();
    std::error_code ec;
    // create_directories also returns false when the folder is already there, so only a set error
    // code counts as failure. A bare file name has no parent and passes.
    if (!parent.empty() && !fs::create_directories(parent, ec) && ec) {
        error = "cannot make the folder " + parent.string() + ": " + ec.message();
        return false;
    }
    return true;
}

eng::Device::Lang languageOf(const std::string& code) {
    if (code == "pt") {
        return eng::Device::Lang::Portuguese;
    }
    if (code == "en") {
        return eng::Device::Lang::English;
    }
    return eng::Device::Lang::Spanish;
}

}  // namespace

DesktopRunner::DesktopRunner() = default;

DesktopRunner::~DesktopRunner() {
    tearDown();
}

// Tries XDG_DATA_HOME, then HOME, then the temporary folder. A variable that does not hold an
// absolute path is passed over, so the place of the saved data does not depend on where the runner
// was started.
std::string DesktopRunner::defaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') {
        return std::string(xdg) + "/tarvelo";
    }
    const char* home = std::getenv("HOME");
    if (home && *home == '/') {
        return std::string(home) + "/.local/share/tarvelo";
    }
    return (fs::temp_directory_path() / "tarvelo").string();
}

std::string DesktopRunner::defaultResourcesDir() {
    return TARVELO_DEFAULT_PACK;
}

// Returns 0 for a finished run, 1 when a screen or a scenario command failed and 2 when the run
// could not start; error_ holds the reason for 1 and 2. The returns before setUp() need no
// tear-down because nothing has been built yet.
int DesktopRunner::run(const RunnerOptions& options) {
    options_ = options;
    error_.clear();
    if (options_.dataDir.empty()) {
        options_.dataDir = defaultDataDir();
    }
    // Remembered before the default is filled in: a folder the caller named must exist, while a
    // missing default pack is let through to startFirstScene().
    const bool resourcesGiven = !options_.resourcesDir.empty();
    if (!resourcesGiven) {
        options_.resourcesDir = defaultResourcesDir();
    }
    std::error_code ec;
    if (resourcesGiven && !fs::is_directory(options_.resourcesDir, ec)) {
        error_ = "--resources " + options_.resourcesDir + ": no such folder";
        return 2;
    }
    std::vector<ScenarioCommand> commands;
    // The whole script is parsed before anything is set up, so a mistake in it ends the run before
    // a window opens.
    if (!options_.scriptFile.empty() && !ScenarioParser::parseFile(options_.scriptFile, commands, error_)) {
        return 2;
    }
    if (!options_.settingsFile.empty() &&
        !DeploymentSettings::sharedSettings()->loadFile(options_.settingsFile)) {
        error_ =
            "--settings " + options_.settingsFile + ": " + DeploymentSettings::sharedSettings()->lastError();
        return 2;
    }
    if (!setUp(error_)) {
        // setUp() can fail halfway, with the host already installed as the backend, so what it did
        // has to be undone here.
        tearDown();
        return 2;
    }
    int status = 0;
    std::string why;
    const bool started = startFirstScene(why);
    if (!started) {
        error_ = why;
        status = 2;
    } else {
        // The first scene enters before any command, at time 0.
        step(0.f);
        if (!options_.scriptFile.empty()) {
            // A scenario may rely on its screens from its first command, so they are opened in
            // turn here, and the first failure skips the scenario.
            for (const std::string& id : options_.openScreens) {
                if (!openScreen(id, error_)) {
                    status = 1;
                    break;
                }
            }
            ScenarioRunner scenario(*this);
            if (status == 0 && !scenario.run(commands, options_.scriptFile, error_)) {
                status = 1;
            }
        } else {
            // In a window the screens wait until the home is ready; the loop calls
            // openWaitingScreens() after its frames, so the window stays responsive meanwhile.
            waitingScreens_ = options_.openScreens;
            runWindowLoop();
        }
    }
    tearDown();
    return status;
}

// A scene factory in firstScene_ wins over a document, and a document over the app. The first two
// hand their scene to runFirst() at the end; AppLauncher starts its own scene, so that branch
// returns at once.
bool DesktopRunner::startFirstScene(std::string& why) {
    eng::SceneRoot* scene = nullptr;
    if (firstScene_) {
        scene = firstScene_();
        if (!scene) {
            why = "the first scene could not be made";
            return false;
        }
    } else if (!options_.documentPath.empty()) {
        // A lone document finds its sprite documents and sheets where the app's start-up would look.
        eng::Files::instance()->setSearchPaths(kDocumentSearchPaths);
        scene = DocumentScene::create(options_.documentPath);
        if (!scene) {
            why = "--document " + options_.documentPath + ": cannot read the scene document";
            return false;
        }
    } else {
        return AppLauncher::start(why);
    }
    eng::Stage::instance()->runFirst(scene);
    return true;
}

bool DesktopRunner::setUp(std::string& error) {
    std::error_code ec;
    fs::create_directories(options_.dataDir, ec);
    if (!fs::is_directory(options_.dataDir, ec)) {
        error = "--data " + options_.dataDir + ": cannot make the folder";
        return false;
    }
    if (!options_.hostLogFile.empty() && !makeParent(options_.hostLogFile, error)) {
        return false;
    }

    eng::Stage* stage = eng::Stage::instance();
    stage->reset();
    eng::ReleasePool::current().drain();
    eng::Clock::reset();
    // Scenario runs repeat exactly only when the engine's random numbers do too.
    eng::Rand::seed(kRandomSeed);
    // The parental gates too, from a sequence of their own, so the n-th gate of a run always asks the
    // same question however the rest of the run went.
    ParentalControlDialog::setRandomSource([generator = std::make_shared<std::mt19937>(kRandomSeed)]() {
        // The mask drops the top bit, so the result is never negative: 0xffffffff becomes
        // 2147483647. The generator is behind a shared_ptr, so copies of this function continue
        // one sequence.
        return static_cast<int>((*generator)() & 0x7fffffffu);
    });
    eng::Files::instance()->setWritableDir(withSlash(options_.dataDir));
    eng::Files::instance()->setPackageRoot(withSlash(options_.resourcesDir));
    // The file name is built from writableDir(), so the folder must be set first.
    eng::Prefs::instance()->setFile(eng::Files::instance()->writableDir() + "UserDefault.json");
    eng::Device::setLanguage(languageOf(options_.language));
    httphelper::Request::setTimeLimitCap(options_.requestLimit);
    stage->viewport()->createView("Rirez Tarvelo");
    stage->viewport()->setFrameSize(
        eng::Sz(static_cast<float>(options_.windowWidth), static_cast<float>(options_.windowHeight)));
    stage->viewport()->setDesign(eng::Sz(kDesignWidth, kDesignHeight), eng::Viewport::Fit::FixedHeight);

    DesktopHostConfig config;
    config.resourceRoot = options_.resourcesDir;
    config.dataDir = options_.dataDir;
    config.logPath = options_.hostLogFile;
    config.audioOutput = !options_.headless;
    config.webEngine = options_.webEngine == "none" ? "" : options_.webEngine;
    config.windowWidth = options_.windowWidth;
    config.windowHeight = options_.windowHeight;
    if (options_.headless) {
        // Headless runs never reach the desktop, whatever display the shell has.
        config.getenv = [](const char* name) -> const char* {
            if (std::strcmp(name, "DISPLAY") == 0 || std::strcmp(name, "WAYLAND_DISPLAY") == 0) {
                return nullptr;
            }
            return std::getenv(name);
        };
    }
    host_ = std::make_shared<DesktopHost>(config);
    if (!host_->logReady()) {
        error = "--host-log " + options_.hostLogFile + ": cannot write the file";
        return false;
    }
    HostCallbacks::sharedInstance()->setFrameLoop(std::make_shared<EngineFrameLoop>());
    HostBridge::sharedInstance()->setBackend(host_);
    keyboard_ = std::make_unique<KeyboardRouter>(*host_);
    mouse_ = std::make_unique<MouseFingers>(options_.windowWidth, options_.windowHeight);
    // Input comes after the host, keyboard and mouse objects it is given, and tearDown() drops it
    // before them. Its touches arrive in window pixels and go through touch().
    input_ = std::make_unique<WindowInput>(
        *host_, *keyboard_, *mouse_,
        [this](Phase phase, const WindowInput::Touches& touches) { touch(phase, touches); },
        [this]() { saveWindowShot(); });
    display_ = std::make_unique<RunnerDisplay>();
    return display_->open(options_.headless, options_.windowWidth, options_.windowHeight, error);
}

// The stage goes first, while the host is still there for whatever the scenes call as they are
// taken down; the host goes only after the bridge has been given no backend. Pointers may still be
// empty, since a failed setUp() also ends here.
void DesktopRunner::tearDown() {
    eng::Stage::instance()->reset();
    eng::ReleasePool::current().drain();
    Navigator::sharedNavigator()->clear();
    waitingScreens_.clear();
    input_.reset();
    keyboard_.reset();
    if (host_) {
        HostBridge::sharedInstance()->setBackend(nullptr);
        HostCallbacks::sharedInstance()->resetSlots();
        host_.reset();
    }
    display_.reset();
    mouse_.reset();
}

void DesktopRunner::step(float dt) {
    eng::Stage::instance()->frame(dt);
    if (display_->windowed()) {
        display_->show(host_->overlayItems());
    }
}

// Each frame counts a fixed step whatever time it really took, which is what lets a scenario
// repeat. Closing the window ends the loop early, so fewer than count frames may run.
void DesktopRunner::simulate(int count) {
    for (int i = 0; i < count && !stopped(); ++i) {
        if (display_->windowed()) {
            input_->pump(true);
        }
        // Simulated frames run as fast as they can, so a picture decoding on the loader thread would land
        // after a frame count that depends on the machine. Letting each decode finish before the next frame
        // makes it land on the same simulated frame every run.
        eng::SurfaceCache::instance()->waitIdle(kDecodeWaitSeconds);
        ImageDecodeQueue::sharedQueue()->waitIdle(kDecodeWaitSeconds);
        step(ScenarioRunner::kFrameSeconds);
    }
}

void DesktopRunner::realtime(double seconds) {
    runInRealTime(seconds, false);
}

bool DesktopRunner::busy() const {
    return RequestActivity::busy() || host_->webViewsBusy();
}

bool DesktopRunner::settle(double maxSeconds) {
    return runInRealTime(maxSeconds, true);
}

// Runs frames at the stage's own pace for maxSeconds, or with untilIdle until nothing is busy.
// True means idle at the end, so settle() reports false when time ran out with work pending.
bool DesktopRunner::runInRealTime(double maxSeconds, bool untilIdle) {
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    const auto interval = std::chrono::duration<double>(eng::Stage::instance()->frameInterval());
    auto last = start;
    // One frame always runs, so that results queued by the previous command are replayed.
    bool first = true;
    while (!stopped()) {
        const auto now = clock::now();
        // A start that is already idle does not end the wait, since a frame may begin new
        // requests.
        if (untilIdle && !first && !busy()) {
            return true;
        }
        if (std::chrono::duration<double>(now - start).count() >= maxSeconds) {
            return !busy();
        }
        if (display_->windowed()) {
            input_->pump(true);
        } else {
            // Headless, nothing draws the pages: asking for them starts their captures.
            host_->overlayItems();
        }
        // The first frame has no earlier one to measure from and takes the fixed step. Later ones
        // take the real time: 0.02 s counts in full, a 2 s stall as 0.25 s.
        const float dt = first ? ScenarioRunner::kFrameSeconds
                               : std::min(kMaxRealtimeStep, std::chrono::duration<float>(now - last).count());
        last = now;
        first = false;
        step(dt);
        // The wait is counted from the frame's start, so with a 16 ms interval, 4 ms of work
        // leaves 12 ms of sleep and an overrun leaves none.
        std::this_thread::sleep_until(now + interval);
    }
    return !busy();
}

// Window pixels count y down from the top and world units count it up from the bottom. With a 2048
// by 1536 frame and a 1024 by 768 window size, pixel (200, 100) becomes (100, 718). A frame side
// of zero gives a factor of 1 instead of a division by zero.
eng::P2 DesktopRunner::toWorld(const eng::P2& pixel) const {
    eng::Stage* stage = eng::Stage::instance();
    const eng::Sz window = stage->windowSize();
    const eng::Sz frame = stage->viewport()->frameSize();
    const float sx = frame.w > 0.f ? window.w / frame.w : 1.f;
    const float sy = frame.h > 0.f ? window.h / frame.h : 1.f;
    return eng::P2(pixel.x * sx, (frame.h - pixel.y) * sy);
}

void DesktopRunner::touch(Phase phase, const std::vector<std::pair<int, eng::P2>>& touches) {
    // One finger inside a shown web view is the page's, not the app's.
    if (touches.size() == 1) {
        using WP = BrowserWebViews::Pointer;
        const WP webPhase = phase == Phase::Began   ? WP::Down
                            : phase == Phase::Moved ? WP::Move
                            : phase == Phase::Ended ? WP::Up
                                                    : WP::Cancel;
        const eng::P2& p = touches.front().second;
        // The page is asked in window pixels, before any conversion. When it takes the touch, the
        // app must not see it too; two or more fingers go straight to the app.
        if (host_->webViewPointer(webPhase, static_cast<int>(p.x), static_cast<int>(p.y))) {
            return;
        }
    }
    std::vector<std::pair<int, eng::P2>> world;
    world.reserve(touches.size());
    for (const auto& t : touches) {
        world.emplace_back(t.first, toWorld(t.second));
    }
    eng::Stage::instance()->input()->inject(phase, world);
}

bool DesktopRunner::hostCallback(const std::string& name, const std::vector<std::string>& args,
                                 std::string& error) {
    std::string why;
    if (!host_->inject(name, args, &why)) {
        error = "host " + name + ": " + (why.empty() ? "not delivered" : why);
        return false;
    }
    return true;
}

bool DesktopRunner::typeText(const std::string& text, std::string& error) {
    // The app's shown field first; else the page that took the last tap, as typing in the window does.
    if (!keyboard_->replace(text) && !host_->webViewText(text)) {
        error = "text: no keyboard input is shown";
        return false;
    }
    return true;
}

bool DesktopRunner::keyboardDone(std::string& error) {
    if (!keyboard_->done()) {
        error = "done: no keyboard input is shown";
        return false;
    }
    return true;
}

// Fails for an unknown name or a home that did not get ready in time. A known screen that is not
// available is only printed and counts as success, so a scenario goes on past it.
bool DesktopRunner::openScreen(const std::string& name, std::string& error) {
    ScreenId id;
    if (!ScreenIds::fromName(name, id)) {
        error = "open: '" + name + "' is not a screen identifier";
        return false;
    }
    if (!waitForHome(kHomeWaitSeconds)) {
        error = "open " + name + ": the home did not start its session";
        return false;
    }
    Navigator* navigator = Navigator::sharedNavigator();
    if (!navigator->isAvailable(id)) {
        std::printf("not available: %s\n", name.c_str());
        std::fflush(stdout);
        return true;
    }
    navigator->open(id, argsFor(id));
    simulate(1);
    return true;
}

ScreenArgs DesktopRunner::argsFor(ScreenId id) {
    ScreenArgs args;
    // The plain viewer needs a page: the runner shows the site's home.
    if (id == ScreenId::WebPage) {
        args.url = URLsManager::sharedURLsManager()->getURL(URLsManager::kWebSiteHome);
    }
    return args;
}

bool DesktopRunner::waitForHome(double maxSeconds) {
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    const auto interval = std::chrono::duration<double>(ScenarioRunner::kFrameSeconds);
    for (int frame = 0; frame < kHomeWaitFrames && !stopped(); ++frame) {
        if (AppScreens::homeReady()) {
            return true;
        }
        if (std::chrono::duration<double>(clock::now() - start).count() >= maxSeconds) {
            break;
        }
        // Simulated frames race ahead of a log-in on its way; while one is, frames keep real time.
        if (RequestActivity::busy()) {
            std::this_thread::sleep_for(interval);
        }
        simulate(1);
    }
    // Asked once more, because the last simulated frame may have made the home ready.
    return AppScreens::homeReady();
}

void DesktopRunner::openWaitingScreens() {
    if (waitingScreens_.empty() || !AppScreens::homeReady()) {
        return;
    }
    const std::vector<std::string> ids = std::move(waitingScreens_);
    // Emptied before any screen is opened, so each identifier is tried once; the calls on later
    // frames return at the top.
    waitingScreens_.clear();
    for (const std::string& name : ids) {
        ScreenId id;
        if (!ScreenIds::fromName(name, id) || !Navigator::sharedNavigator()->isAvailable(id)) {
            std::printf("not available: %s\n", name.c_str());
            std::fflush(stdout);
            continue;
        }
        Navigator::sharedNavigator()->open(id, argsFor(id));
    }
}

bool DesktopRunner::screenshot(const std::string& path, std::string& error) {
    return makeParent(path, error) && display_->screenshot(path, host_->overlayItems(), error);
}

bool DesktopRunner::dump(const std::string& path, std::string& error) {
    return SceneDump::write(path, error);
}

bool DesktopRunner::stopped() const {
    // input_ is empty until setUp() has made it, and again after tearDown().
    return (input_ && input_->closed()) || eng::Stage::instance()->ended();
}

void DesktopRunner::runWindowLoop() {
    using clock = std::chrono::steady_clock;
    const auto interval = std::chrono::duration<double>(eng::Stage::instance()->frameInterval());
    auto last = clock::now();
    while (!stopped()) {
        const auto now = clock::now();
        input_->pump(false);
        const float dt = std::min(kMaxRealtimeStep, std::chrono::duration<float>(now - last).count());
        // Updated in paused turns too, so when animation resumes dt covers one turn of the loop
        // and not the whole pause.
        last = now;
        if (eng::Stage::instance()->animating()) {
            step(dt);
            openWaitingScreens();
        } else {
            display_->presentOnly();
        }
        std::this_thread::sleep_until(now + interval);
    }
}

void DesktopRunner::saveWindowShot() {
    // The number goes up before the picture is taken, so a failed one leaves a gap in the names.
    const std::string path =
        withSlash(options_.dataDir) + "screenshots/tarvelo-" + std::to_string(++shots_) + ".png";
    std::string why;
    if (screenshot(path, why)) {
        std::printf("tarvelo: screenshot saved to %s\n", path.c_str());
        std::fflush(stdout);
    } else {
        std::fprintf(stderr, "tarvelo: %s\n", why.c_str());
    }
}
