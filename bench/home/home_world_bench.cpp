// The home world, the app's heaviest screen, inside a real home scene: a generated 4096-point world of
// three depth layers (240 sprites from one 1024 x 1024 sheet, with hotspots), and the app's own world from
// the resource pack when it has been built.
//
// BM_HomeScrollFrame: one frame while the world glides (update, parallax, clouds, visit) plus the software
// renderer's draw, against the same sprites drawn as a static tree in the same run (home_over_static).
// Its counters also part the frame: home_update_visit_ms is the stage's frame alone (timers, motions,
// parallax, clouds, triggers and the visit into the stage's queue, no drawing), against static_walk_ms,
// a visit of the static tree into a plain queue (update_visit_over_static); home_walk_ms is a bare
// visit of the home tree, so that update_visit minus home_walk is what the update adds and home_walk
// minus static_walk what the home tree's own nodes add; home_draw_ms is the software draw alone.
// BM_HomeLoad: from the home scene's creation to the end of the world's load, with the longest single
// frame of the drawing thread during the load.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "account/SessionManager.h"
#include "engine/Files.h"
#include "engine/Pointer.h"
#include "engine/Prefs.h"
#include "engine/ReleasePool.h"
#include "engine/RenderQueue.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/ImageGroup.h"
#include "engine/render/ImageNode.h"
#include "engine/render/Renderer.h"
#include "engine/render/Surface.h"
#include "engine/render/SurfaceCache.h"
#include "home/HomeParallax.h"
#include "home/HomeScene.h"
#include "scenedoc/CustomLHLoader.h"
#include "scenekit/DocParallax.h"
#include "scenekit/LHBatch.h"
#include "scenekit/PValue.h"
#include "scenekit/PlistWriter.h"
#include "scenekit/SpriteDocumentCache.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kPerLayer = 80;
constexpr float kWorldWidth = 4096.f;

std::string str(float v) {
    return std::to_string(v);
}

// A private pack: the sheet and the world document.
struct Pack {
    std::string dir;

    Pack() {
        dir = (std::filesystem::temp_directory_path() / ("tarvelo-home-bench-" + std::to_string(::getpid())))
                  .string();
        std::filesystem::create_directories(dir);
        eng::PixelRows rows;
        rows.width = 1024;
        rows.height = 1024;
        rows.data.resize(1024 * 1024 * 4);
        for (int y = 0; y < 1024; ++y) {
            for (int x = 0; x < 1024; ++x) {
                uint8_t* p = &rows.data[(static_cast<size_t>(y) * 1024 + x) * 4];
                p[0] = static_cast<uint8_t>(x);
                p[1] = static_cast<uint8_t>(y);
                p[2] = 90;
                p[3] = ((x % 128) - 64) * ((x % 128) - 64) + ((y % 128) - 64) * ((y % 128) - 64) < 3600 ? 255
                                                                                                        : 0;
            }
        }
        const std::vector<uint8_t> png = eng::ImageCodec::encodePng(rows);
        std::ofstream(dir + "/sheet.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

        const char* named[] = {"mg1_4", "fg1_2",      "tarvitools",      "fg4_2",
                               "radio", "wallpapers", "news_placeholder"};
        kit::PValue children = kit::PValue::array();
        unsigned seed = 99;
        auto next = [&seed]() {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) & 0x7fff;
        };
        int n = 0;
        for (int tag = 1; tag <= 3; ++tag) {
            kit::PValue sprites = kit::PValue::array();
            for (int i = 0; i < kPerLayer; ++i, ++n) {
                const int frame = static_cast<int>(next() % 64);
                kit::PValue tp = kit::PValue::dict();
                tp.set("Position", kit::PValue::string("{" + str(static_cast<float>(next() % 4096)) + ", " +
                                                       str(static_cast<float>(next() % 768)) + "}"));
                tp.set("Frame",
                       kit::PValue::string("{{" + str(static_cast<float>(frame % 8 * 128)) + ", " +
                                           str(static_cast<float>(frame / 8 * 128)) + "}, {128, 128}}"));
                kit::PValue s = kit::PValue::dict();
                s.set("NodeType", kit::PValue::string("LHSprite"));
                s.set("UniqueName", kit::PValue::string(n < 7 ? named[n] : "deco_" + std::to_string(n)));
                s.set("TextureProperties", tp);
                sprites.append(s);
            }
            kit::PValue batch = kit::PValue::dict();
            batch.set("NodeType", kit::PValue::string("LHBatch"));
            batch.set("UniqueName", kit::PValue::string("layer" + std::to_string(tag)));
            batch.set("Tag", kit::PValue::integer(tag));
            batch.set("SheetImage", kit::PValue::string("sheet.png"));
            batch.set("Children", sprites);
            children.append(batch);
        }
        kit::PValue layer = kit::PValue::dict();
        layer.set("NodeType", kit::PValue::string("LHLayer"));
        layer.set("UniqueName", kit::PValue::string("MAIN_LAYER"));
        layer.set("Children", children);
        kit::PValue nodes = kit::PValue::array();
        nodes.append(layer);
        kit::PValue prefs = kit::PValue::dict();
        prefs.set("GameWorld", kit::PValue::string("{{0, 0}, {" + str(kWorldWidth) + ", 768}}"));
        kit::PValue root = kit::PValue::dict();
        root.set("ScenePreference", prefs);
        root.set("NODES_INFO", nodes);
        kit::PlistWriter::writeFile(dir + "/world.plhs", root);
    }
    ~Pack() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Pack& pack() {
    static Pack p;
    return p;
}

// The generated world, or the app's own world from the resource pack.
bool g_packed = false;

bool packAvailable() {
    return std::filesystem::exists(std::string(TARVELO_PACK_DIR) + "/levels/main_lite.plhs");
}

void resetStage() {
    eng::Stage* stage = eng::Stage::instance();
    stage->reset();
    stage->viewport()->setFrameSize(eng::Sz(kWidth, kHeight));
    stage->viewport()->setDesign(eng::Sz(kWidth, kHeight), eng::Viewport::Fit::FixedHeight);
    if (g_packed) {
        eng::Files::instance()->setPackageRoot(std::string(TARVELO_PACK_DIR) + "/");
        eng::Files::instance()->setSearchPaths({"spritehelper", "graphics/sd/sheets", "graphics/sd"});
    } else {
        eng::Files::instance()->setPackageRoot(pack().dir + "/");
        eng::Files::instance()->setSearchPaths({});
    }
    eng::Files::instance()->setWritableDir(pack().dir + "/");
    eng::Prefs::instance()->setFile(pack().dir + "/UserDefault.json");
}

void cleanUp() {
    eng::Stage::instance()->reset();
    eng::ReleasePool::current().drain();
    eng::SurfaceCache::instance()->waitIdle(10.0);
    eng::SurfaceCache::instance()->clear();
    kit::SpriteDocumentCache::instance()->clear();
}

// A running home scene whose world has loaded and slid in; returns the longest frame of the load.
HomeScene* openHome(double* loadSeconds, double* longestFrame) {
    const auto t0 = Clock::now();
    HomeScene* home = g_packed ? HomeScene::create() : HomeScene::create(pack().dir + "/world.plhs", "");
    eng::SceneRoot* scene = eng::SceneRoot::create();
    scene->addChild(home);
    eng::Stage::instance()->runFirst(scene);
    double longest = 0.0;
    while (!home->getParallax()->isLoaded()) {
        const auto f0 = Clock::now();
        eng::Stage::instance()->frame(1.f / 60.f);
        longest = std::max(longest, std::chrono::duration<double>(Clock::now() - f0).count());
        if (std::chrono::duration<double>(Clock::now() - t0).count() > 30.0) {
            return nullptr;
        }
    }
    *loadSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    *longestFrame = longest;
    for (int i = 0; i < 150; ++i) {
        eng::Stage::instance()->frame(1.f / 60.f);
    }
    return home;
}

void BM_HomeLoad(benchmark::State& state) {
    g_packed = state.range(0) != 0;
    if (g_packed && !packAvailable()) {
        state.SkipWithError("no resource pack");
        return;
    }
    double load = 0.0;
    double longest = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        resetStage();
        state.ResumeTiming();
        double l = 0.0;
        double f = 0.0;
        if (openHome(&l, &f) == nullptr) {
            state.SkipWithError("the world did not load");
            break;
        }
        load += l;
        longest = std::max(longest, f);
        state.PauseTiming();
        SessionManager::instance()->endSession();
        cleanUp();
        state.ResumeTiming();
    }
    state.counters["load_ms"] = benchmark::Counter(load * 1e3 / static_cast<double>(state.iterations()));
    state.counters["longest_frame_ms"] = benchmark::Counter(longest * 1e3);
}
// Argument 0: the generated world; 1: the packed world.
BENCHMARK(BM_HomeLoad)->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(0)->Arg(1);

// The same sprites as a static tree: three groups of the world's sprites, nothing moving.
eng::SceneRoot* staticCopy(HomeParallax* world) {
    eng::SceneRoot* root = eng::SceneRoot::create();
    for (int tag = 1; tag <= 3; ++tag) {
        for (old::LHBatch* batch : world->getLoader()->batchesWithTag(tag)) {
            eng::ImageGroup* group = eng::ImageGroup::create(batch->surface());
            for (eng::GraphNode* child : batch->children()) {
                auto* image = dynamic_cast<eng::ImageNode*>(child);
                if (image == nullptr) {
                    continue;
                }
                eng::ImageNode* copy = eng::ImageNode::createFromRegion(image->region());
                copy->setPosition(image->position());
                group->addChild(copy);
            }
            root->addChild(group);
        }
    }
    return root;
}

void BM_HomeScrollFrame(benchmark::State& state) {
    g_packed = state.range(0) != 0;
    if (g_packed && !packAvailable()) {
        state.SkipWithError("no resource pack");
        return;
    }
    std::unique_ptr<eng::Renderer> renderer = eng::Renderer::createHeadless(kWidth, kHeight);
    if (!renderer) {
        state.SkipWithError("no software renderer");
        return;
    }
    resetStage();
    double load = 0.0;
    double longest = 0.0;
    HomeScene* home = openHome(&load, &longest);
    if (home == nullptr) {
        state.SkipWithError("the world did not load");
        return;
    }
    HomeParallax* world = home->getParallax();
    eng::Ptr<eng::SceneRoot> still(staticCopy(world));
    eng::Ptr<eng::Pointer> finger(eng::Pointer::create(1, eng::P2(600.f, 300.f)));
    eng::PointerEvent moved(eng::PointerEvent::Phase::Moved);
    float direction = -1.f;
    double homeSeconds = 0.0;
    double staticSeconds = 0.0;
    double updateVisitSeconds = 0.0;
    double homeWalkSeconds = 0.0;
    double staticWalkSeconds = 0.0;
    eng::RenderQueue walkQueue;
    for (auto _ : state) {
        // Keep it gliding from one end to the other.
        const float x = world->getParallaxNode()->positionX();
        if (x <= -(world->getParallaxTotalWidth() - kWidth) + 1.f) {
            direction = 1.f;
        } else if (x >= -1.f) {
            direction = -1.f;
        }
        finger->moveTo(finger->location() + eng::P2(direction * 4.f, 0.f));
        world->onTouchMoved(finger.get(), &moved);

        const auto t0 = Clock::now();
        eng::Stage::instance()->frame(1.f / 60.f);
        const auto updated = Clock::now();
        renderer->renderStage();
        const auto t1 = Clock::now();
        renderer->clear(eng::RGBA8(0, 0, 0, 255));
        still->visit(*renderer, eng::Xform());
        renderer->flush();
        const auto t2 = Clock::now();
        // Each tree is walked once untimed first, so that both timed walks find their nodes in
        // the cache rather than wherever the software draw left it.
        eng::SceneRoot* running = eng::Stage::instance()->running();
        running->visit(walkQueue, eng::Xform());
        walkQueue.reset();
        const auto w0 = Clock::now();
        running->visit(walkQueue, eng::Xform());
        const auto w1 = Clock::now();
        still->visit(walkQueue, eng::Xform());
        walkQueue.reset();
        const auto w2 = Clock::now();
        still->visit(walkQueue, eng::Xform());
        const auto w3 = Clock::now();
        benchmark::DoNotOptimize(walkQueue.visited());
        homeSeconds += std::chrono::duration<double>(t1 - t0).count();
        staticSeconds += std::chrono::duration<double>(t2 - t1).count();
        updateVisitSeconds += std::chrono::duration<double>(updated - t0).count();
        homeWalkSeconds += std::chrono::duration<double>(w1 - w0).count();
        staticWalkSeconds += std::chrono::duration<double>(w3 - w2).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["home_frame_ms"] = benchmark::Counter(homeSeconds * 1e3 / n);
    state.counters["static_frame_ms"] = benchmark::Counter(staticSeconds * 1e3 / n);
    state.counters["home_over_static"] =
        benchmark::Counter(staticSeconds > 0.0 ? homeSeconds / staticSeconds : 0.0);
    state.counters["home_update_visit_ms"] = benchmark::Counter(updateVisitSeconds * 1e3 / n);
    state.counters["home_walk_ms"] = benchmark::Counter(homeWalkSeconds * 1e3 / n);
    state.counters["static_walk_ms"] = benchmark::Counter(staticWalkSeconds * 1e3 / n);
    state.counters["home_draw_ms"] = benchmark::Counter((homeSeconds - updateVisitSeconds) * 1e3 / n);
    state.counters["update_visit_over_static"] =
        benchmark::Counter(staticWalkSeconds > 0.0 ? updateVisitSeconds / staticWalkSeconds : 0.0);
    still.reset();
    SessionManager::instance()->endSession();
    cleanUp();
}
BENCHMARK(BM_HomeScrollFrame)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);

}  // namespace
