// The packaged minigames in a desktop web view on the browser engine: how long each game's page takes from
// its view's creation to its gameInit (what a child waits after the menu has slid away), and what one
// runner frame pays while a game is being played (asking the host for the shown views and decoding the
// page's newest picture, as the window's painter does), against a frame with no web view.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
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

namespace {

// The menu's games: folder and whether it runs full screen.
struct Game {
    const char* folder;
    bool fullscreen;
};
const Game kGames[] = {{"manduque_102", true},  {"balloon_116", true},   {"jumprope_201", true},
                       {"snowball_217", false}, {"climbing_140", false}, {"whackacat_137", false}};

struct World {
    World() {
        DesktopHostConfig config;
        config.resourceRoot = TARVELO_PACK_DIR;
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
    }
    // The view as the menu opens it on a 1365 x 768 window.
    std::unique_ptr<HostWebView> openGame(const Game& game) {
        auto view = std::make_unique<HostWebView>(HostWebView::kMinigames, !game.fullscreen);
        const int w = game.fullscreen ? 1365 : 1263;
        const int h = game.fullscreen ? 768 : 758;
        view->setFrame((1365 - w) / 2, (768 - h) / 2, w, h);
        view->setVisible(true);
        view->updateURL(std::string("file:///android_asset/minigames/") + game.folder +
                        "/index.html?lang=es&width=" + std::to_string(game.fullscreen ? w : w - 80) +
                        "&height=" + std::to_string(game.fullscreen ? h : h - 50));
        return view;
    }

    std::shared_ptr<DesktopHost> host;
    std::shared_ptr<PostedFrameLoop> loop = std::make_shared<PostedFrameLoop>();
    GameInitCounter calls;
};

World& world() {
    static World w;
    return w;
}

bool browserMissing(benchmark::State& state) {
    if (world().host->webEngineRunning()) {
        return false;
    }
    state.SkipWithError("chromium is not installed: run scripts/setup");
    return true;
}

void BM_FrameWithoutWebView(benchmark::State& state) {
    World& w = world();
    int last = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(hostViewsFrame(*w.host, last));
    }
}
BENCHMARK(BM_FrameWithoutWebView);

// The view's creation to the page's gameInit, one packaged game per argument (menu order).
void BM_GamePageToGameInit(benchmark::State& state) {
    if (browserMissing(state)) {
        return;
    }
    World& w = world();
    const Game& game = kGames[state.range(0)];
    double worst = 0.;
    for (auto _ : state) {
        const int before = w.calls.inits;
        const auto start = std::chrono::steady_clock::now();
        std::unique_ptr<HostWebView> view = w.openGame(game);
        if (!w.loop->runUntil([&] { return w.calls.inits > before; })) {
            state.SkipWithError("the page never sent gameInit");
            return;
        }
        worst =
            std::max(worst, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["worst_ms"] = worst * 1000.;
    state.SetLabel(game.folder);
}
BENCHMARK(BM_GamePageToGameInit)
    ->DenseRange(0, 5)
    ->UseRealTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// A round of the balloon game being played full-window (balloons rising, the clock running), frames paced
// at 60 a second as the runner draws; the time measured is the frame's own work.
void BM_FrameWithGamePlaying(benchmark::State& state) {
    if (browserMissing(state)) {
        return;
    }
    World& w = world();
    const int before = w.calls.inits;
    std::unique_ptr<HostWebView> view = w.openGame(kGames[1]);
    w.loop->runUntil([&] {
        w.host->overlayItems();
        return w.calls.inits > before && !w.host->webViewsBusy();
    });
    view->startGame();
    int last = 0;
    int decoded = 0;
    double worst = 0.;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        w.loop->run();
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
BENCHMARK(BM_FrameWithGamePlaying)->UseManualTime()->Iterations(120)->Unit(benchmark::kMillisecond);

}  // namespace
