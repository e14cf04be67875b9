// A comic page of four panels holding 60 assets (a background per panel, characters, objects and
// bubbles with text) from the packaged creator pictures.
//
// BM_CanvasDragFrame: one frame (update + visit + software draw) while one asset is dragged around the
// page, against the same pictures drawn as a static tree in the same run (drag_over_static).
// BM_SaveComic: the document and the preview picture (rendered at the stored scale, JPEG-encoded as the
// store keeps it). BM_ReopenComic: a new page read from that document.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "app/Utils.h"
#include "comics_creator/Asset.h"
#include "comics_creator/Canvas.h"
#include "comics_creator/ComicDocument.h"
#include "comics_creator/ComicFormat.h"
#include "comics_creator/Frame.h"
#include "engine/Files.h"
#include "engine/Pointer.h"
#include "engine/Prefs.h"
#include "engine/ReleasePool.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"
#include "engine/render/Bitmap.h"
#include "engine/render/ImageNode.h"
#include "engine/render/Renderer.h"
#include "engine/render/SurfaceCache.h"

namespace {

using Clock = std::chrono::steady_clock;
using comicscreatorv2::Canvas;
using comicscreatorv2::ComicDocument;
using comicscreatorv2::ComicDocumentAsset;

// The frame, the design size, the headless renderer and the document's canvas all use this size.
// The panel centres and the drag path further down are written out for 1024 x 768, so they have to
// change together with it.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// Puts the shared stage, file and preference objects into a known state, so it has to run before a
// benchmark creates a canvas. The process id in the folder name keeps two runs at the same time
// from sharing a preferences file.
void resetStage() {
    eng::Stage* stage = eng::Stage::instance();
    stage->reset();
    stage->viewport()->setFrameSize(eng::Sz(kWidth, kHeight));
    stage->viewport()->setDesign(eng::Sz(kWidth, kHeight), eng::Viewport::Fit::FixedHeight);
    const std::string dir =
        (std::filesystem::temp_directory_path() / ("tarvelo-comics-bench-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
    // The picture names in sixtyAssets are relative, so the root and the search path must be in
    // place before a page is restored.
    eng::Files::instance()->setPackageRoot(std::string(TARVELO_PACK_DIR) + "/");
    eng::Files::instance()->setSearchPaths({"comics_creator/sd"});
    eng::Files::instance()->setWritableDir(dir + "/");
    eng::Prefs::instance()->setFile(dir + "/UserDefault.json");
}

// Four backgrounds, then 56 characters, objects and bubbles spread over the four panels.
ComicDocument sixtyAssets() {
    ComicDocument doc;
    // Index 3 needs at least four formats in the list, and the centres below expect a page divided
    // two by two.
    doc.format = comicscreatorv2::ComicFormat::all()[3];
    doc.canvasSize = eng::Sz(kWidth, kHeight);
    const char* backgrounds[] = {"backgrounds/park.png", "backgrounds/beach.png", "backgrounds/dusk.png",
                                 "backgrounds/snow.png"};
    // The middles of the page's four quarters: 1024 / 4 = 256 and 768 / 4 = 192, then three
    // quarters of each side, 768 and 576.
    const eng::P2 centres[] = {eng::P2(256, 192), eng::P2(768, 192), eng::P2(256, 576), eng::P2(768, 576)};
    for (int i = 0; i < 4; ++i) {
        // The values are positional, so a change in the order of the asset's fields must be
        // followed here and in the loop below.
        doc.assets.push_back({centres[i].x, centres[i].y, 1.f, false, 0.f, 0, backgrounds[i], 1, ""});
    }
    const struct {
        const char* image;
        unsigned category;
        const char* extra;
    } kinds[] = {{"characters/tarvelo/tarvelo.png", 4, ""},
                 {"characters/pets/a.png", 6, ""},
                 {"objects/toys/ball_3.png", 11, ""},
                 {"objects/decoration/tree.png", 10, ""},
                 {"dialogs/round.png", 2, "Hola"}};
    // Five kinds against four panels share no factor, so every kind reaches every panel and the
    // pairing repeats only after 20 items. Offsets run from -180 to 179 across and -120 to 119
    // down, which keeps each position inside its quarter. For i = 7: the ball, centre (768, 576),
    // x = 768 - 180 + 259 = 847, y = 576 - 120 + 131 = 587, not flipped, rotation 39 - 20 = 19.
    for (int i = 0; i < 56; ++i) {
        const auto& k = kinds[i % 5];
        const eng::P2 c = centres[i % 4];
        const float x = c.x - 180.f + static_cast<float>((i * 37) % 360);
        const float y = c.y - 120.f + static_cast<float>((i * 53) % 240);
        doc.assets.push_back({x, y, 0.6f, i % 2 == 0, static_cast<float>((i * 17) % 40 - 20), 1, k.image,
                              k.category, k.extra});
    }
    return doc;
}

// The pictures of the page as a plain tree at their page places: no panels, no clipping, no touch.
eng::SceneRoot* staticCopy(Canvas* canvas) {
    eng::SceneRoot* root = eng::SceneRoot::create();
    for (const auto& asset : canvas->getAllAssets()) {
        eng::ImageNode* copy = eng::ImageNode::createFromSurface(asset->sprite()->surface());
        // An asset's position is relative to its parent, while the copy hangs directly on the
        // root, so the place is converted to world coordinates first.
        copy->setPosition(asset->parent()->toWorld(asset->position()));
        copy->setScale(asset->scaleX(), asset->scaleY());
        copy->setRotation(asset->rotation());
        copy->setFlipX(asset->isFlipX());
        copy->setAnchor(eng::P2(0.5f, 0.5f));
        root->addChild(copy);
    }
    return root;
}

void BM_CanvasDragFrame(benchmark::State& state) {
    resetStage();
    std::unique_ptr<eng::Renderer> renderer = eng::Renderer::createHeadless(kWidth, kHeight);
    eng::SceneRoot* scene = eng::SceneRoot::create();
    eng::Stage::instance()->runFirst(scene);
    Canvas* canvas = Canvas::create();
    scene->addChild(canvas);
    // The count, 4 backgrounds + 56 others, is checked as well as the result, because a page with
    // fewer assets would give times that cannot be compared with other runs.
    if (!renderer || !canvas->restoreFromDocument(sixtyAssets()) || canvas->getAllAssets().size() != 60) {
        state.SkipWithError("the page did not build");
        return;
    }
    // Runs one frame before the copy and the drag, so the scene's first frame stays out of the
    // measured loop.
    eng::Stage::instance()->frame(1.f / 60.f);
    // This tree is never handed to the stage, so the Ptr is what keeps it alive through the loop.
    eng::Ptr<eng::SceneRoot> still(staticCopy(canvas));
    // Drag the last bubble, which is on top of its panel.
    comicscreatorv2::Asset* dragged = canvas->getAllAssets().back().get();
    const eng::P2 start = dragged->parent()->toWorld(dragged->position());
    eng::Ptr<eng::Pointer> finger(eng::Pointer::create(1, start));
    eng::PointerEvent began(eng::PointerEvent::Phase::Began);
    eng::PointerEvent moved(eng::PointerEvent::Phase::Moved);
    // The touch begins once, at the asset's own place, and the loop sends only moves, so all
    // measured frames belong to a single drag.
    canvas->selectAsset(dragged);
    canvas->onTouchBegan(finger.get(), &began);
    double dragSeconds = 0.0;
    double staticSeconds = 0.0;
    int step = 0;
    for (auto _ : state) {
        // The finger follows an ellipse around the page centre, x from 212 to 812 and y from 184
        // to 584. At 0.05 radians a step, one turn takes about 126 frames.
        const float a = static_cast<float>(step++) * 0.05f;
        finger->moveTo(eng::P2(512.f + 300.f * std::cos(a), 384.f + 200.f * std::sin(a)));
        const auto t0 = Clock::now();
        canvas->onTouchMoved(finger.get(), &moved);
        eng::Stage::instance()->frame(1.f / 60.f);
        renderer->renderStage();
        // One time stamp ends the drag half and starts the static half. The static half has no
        // stage frame, only clear, visit and flush on the same renderer.
        const auto t1 = Clock::now();
        renderer->clear(eng::RGBA8(0, 0, 0, 255));
        still->visit(*renderer, eng::Xform());
        renderer->flush();
        const auto t2 = Clock::now();
        dragSeconds += std::chrono::duration<double>(t1 - t0).count();
        staticSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    // The library's own time per iteration covers both halves, so the separate figures come from
    // these sums. With 0.9 s of dragging and 0.6 s of static drawing over 100 iterations they read
    // 9 ms, 6 ms and a ratio of 1.5.
    const double n = static_cast<double>(state.iterations());
    state.counters["drag_frame_ms"] = benchmark::Counter(dragSeconds * 1e3 / n);
    state.counters["static_frame_ms"] = benchmark::Counter(staticSeconds * 1e3 / n);
    state.counters["drag_over_static"] = benchmark::Counter(staticSeconds > 0.0 ? dragSeconds / staticSeconds : 0.0);
    // The copy and the scene go before the pool is drained, and the surface cache is cleared last,
    // once the nodes using its pictures have been let go. `canvas` and `dragged` are plain
    // pointers and must not be used after the reset.
    still.reset();
    eng::Stage::instance()->reset();
    eng::ReleasePool::current().drain();
    eng::SurfaceCache::instance()->clear();
}
BENCHMARK(BM_CanvasDragFrame)->Unit(benchmark::kMillisecond);

void BM_SaveComic(benchmark::State& state) {
    resetStage();
    std::unique_ptr<eng::Renderer> renderer = eng::Renderer::createHeadless(kWidth, kHeight);
    // No scene holds this canvas, so the Ptr owns it until the reset after the loop.
    eng::Ptr<Canvas> canvas(Canvas::create());
    if (!renderer || !canvas->restoreFromDocument(sixtyAssets())) {
        state.SkipWithError("the page did not build");
        return;
    }
    for (auto _ : state) {
        std::string document = canvas->buildJson();
        const float s = canvas->previewScale();
        eng::Ptr<eng::Bitmap> preview(canvas->getImage(s, s));
        size_t size = 0;
        auto jpeg = Utils::sharedUtils()->jpegCompressImage(preview.get(), 70, size);
        benchmark::DoNotOptimize(document);
        benchmark::DoNotOptimize(jpeg);
        // No stage frame runs in this loop, so the pool is emptied by hand; temporaries would
        // otherwise pile up from save to save. The time this takes counts as part of the save.
        eng::ReleasePool::current().drain();
    }
    canvas.reset();
    eng::Stage::instance()->reset();
    eng::ReleasePool::current().drain();
    eng::SurfaceCache::instance()->clear();
}
BENCHMARK(BM_SaveComic)->Unit(benchmark::kMillisecond);

void BM_ReopenComic(benchmark::State& state) {
    resetStage();
    // Written once outside the loop, so only reading the text and building the page are measured.
    const std::string document = sixtyAssets().write();
    for (auto _ : state) {
        // Creating and releasing the canvas are both inside the measured time. The surface cache
        // is cleared only after the loop, so later rounds can find pictures that the first one
        // loaded.
        eng::Ptr<Canvas> canvas(Canvas::create());
        bool ok = canvas->restoreFromJson(document);
        benchmark::DoNotOptimize(ok);
        canvas.reset();
        eng::ReleasePool::current().drain();
    }
    eng::Stage::instance()->reset();
    eng::SurfaceCache::instance()->clear();
}
BENCHMARK(BM_ReopenComic)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
