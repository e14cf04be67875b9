// A page animating in a desktop web view on the browser engine: what one runner frame pays for it (asking
// the host for the shown views, and decoding the page's newest picture into a texture, as the window's
// painter does), against a frame with no web view; and how long a page takes from its view's creation to
// its first native call (a game's gameInit), the time a child waits after the tap on a game.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Ptr.h"
#include "engine/ReleasePool.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Surface.h"
#include "host/HostBridge.h"
#include "host/HostCallbacks.h"
#include "host/HostWebView.h"
#include "host/desktop/DesktopHost.h"
#include "support/BrowserBenchSupport.h"

namespace fs = std::filesystem;

namespace {

// The same kind of page as the online world's and the games: a full-window canvas redrawn every frame.
const char* const kPage = R"(<!DOCTYPE html><html><body style="margin:0;overflow:hidden">
<canvas id="c"></canvas><script>
var c = document.getElementById('c'), x = c.getContext('2d'), t = 0;
c.width = innerWidth; c.height = innerHeight;
function f() {
  t++; x.fillStyle = 'hsl(' + (t % 360) + ',70%,70%)'; x.fillRect(0, 0, c.width, c.height);
  for (var i = 0; i < 40; i++) { x.fillStyle = '#fff'; x.beginPath();
    x.arc((t * 3 + i * 37) % c.width, (i * 53) % c.height, 20, 0, 7); x.fill(); }
  requestAnimationFrame(f);
}
f();
window.nativeBridge.call('gameInit', '{}');
</script></body></html>)";

struct World {
    World() {
        dir = fs::temp_directory_path() / ("webview_bench_" + std::to_string(getpid()));
        fs::create_directories(dir / "game");
        std::ofstream(dir / "game/index.html") << kPage;
        DesktopHostConfig config;
        config.resourceRoot = dir.string();
        config.webEngine = "chromium";
        host = std::make_shared<DesktopHost>(config);
        HostBridge::sharedInstance()->setDebugLog([](const std::string&) {});
        HostBridge::sharedInstance()->setBackend(host);
        HostCallbacks::sharedInstance()->setFrameLoop(loop);
        HostCallbacks::sharedInstance()->gameWebViewSlot().set(&calls);
    }
    ~World() {
        HostCallbacks::sharedInstance()->resetSlots();
        HostBridge::sharedInstance()->setBackend(nullptr);
        host.reset();
        fs::remove_all(dir);
    }
    std::unique_ptr<HostWebView> openGame() {
        auto view = std::make_unique<HostWebView>(HostWebView::kMinigames, false);
        view->setFrame(0, 0, 1365, 768);
        view->setVisible(true);
        view->updateURL("file:///android_asset/game/index.html?lang=es&width=1365&height=768");
        return view;
    }

    fs::path dir;
    std::shared_ptr<DesktopHost> host;
    std::shared_ptr<PostedFrameLoop> loop = std::make_shared<PostedFrameLoop>();
    GameInitCounter calls;
};

World& world() {
    static World w;
    return w;
}

void BM_FrameWithoutWebView(benchmark::State& state) {
    World& w = world();
    int last = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(hostViewsFrame(*w.host, last));
    }
}
BENCHMARK(BM_FrameWithoutWebView);

// Frames paced at 60 a second, as the runner draws; the time measured is the frame's own work.
void BM_FrameWithAnimatingPage(benchmark::State& state) {
    World& w = world();
    if (!w.host->webEngineRunning()) {
        state.SkipWithError("chromium is not installed: run scripts/setup");
        return;
    }
    std::unique_ptr<HostWebView> view = w.openGame();
    // Asking for the views starts their pictures.
    w.loop->runUntil([&] {
        w.host->overlayItems();
        return !w.host->webViewsBusy();
    });
    int last = 0;
    int decoded = 0;
    double worst = 0.;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        decoded += hostViewsFrame(*w.host, last);
        const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        worst = std::max(worst, spent);
        state.SetIterationTime(spent);
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::microseconds(16667) - std::chrono::duration<double>(spent));
        state.ResumeTiming();
    }
    state.counters["pictures_per_frame"] = benchmark::Counter(decoded) / double(state.iterations());
    state.counters["worst_frame_ms"] = worst * 1000.;
}
BENCHMARK(BM_FrameWithAnimatingPage)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

void BM_TapToGameInit(benchmark::State& state) {
    World& w = world();
    if (!w.host->webEngineRunning()) {
        state.SkipWithError("chromium is not installed: run scripts/setup");
        return;
    }
    for (auto _ : state) {
        const int before = w.calls.inits;
        std::unique_ptr<HostWebView> view = w.openGame();
        if (!w.loop->runUntil([&] { return w.calls.inits > before; })) {
            state.SkipWithError("the page never sent gameInit");
            return;
        }
    }
}
BENCHMARK(BM_TapToGameInit)->UseRealTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
