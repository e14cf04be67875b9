// 2,000 sprites from one sheet: drawn through the engine (scene graph visit, transforms, batching in the
// renderer) against a raw SDL loop that submits the same triangles in one call. Both draw with the same
// SDL renderer; the ratio counter is engine time over raw time measured in the same run.
#include "engine/Ptr.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"
#include "engine/render/ImageGroup.h"
#include "engine/render/ImageNode.h"
#include "engine/render/Renderer.h"
#include "engine/render/Surface.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace eng;

namespace {

constexpr int kSprites = 2000;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// A 256x256 sheet of sixteen 64x64 frames.
Surface* makeSheet() {
    std::vector<uint8_t> px(256 * 256 * 4);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * 256 + x) * 4];
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            // Blue is constant within a frame and grows along the diagonals: column 3, row 2 gives
            // (3 + 2) * 16 = 80.
            p[2] = static_cast<uint8_t>((x / 64 + y / 64) * 16);
            // Opaque inside a disc of radius 30 around the frame's centre, clear outside: at (32,
            // 32) the squared distance is 0, at (0, 32) it is 1024, which is not below 900.
            p[3] = ((x % 64) - 32) * ((x % 64) - 32) + ((y % 64) - 32) * ((y % 64) - 32) < 900 ? 255 : 0;
        }
    }
    return Surface::createFromRGBA(px.data(), 256, 256);
}

// The scene: one group of sprites at fixed pseudo-random places, scales, rotations and flips.
struct Scene {
    Ptr<SceneRoot> root;
    Ptr<Surface> sheet;

    Scene() {
        Stage* stage = Stage::instance();
        stage->reset();
        stage->viewport()->setFrameSize(Sz(kWidth, kHeight));
        // Design size and frame size are equal, so one engine unit is one pixel; Recorder relies
        // on this when it converts positions using kHeight alone.
        stage->viewport()->setDesign(Sz(kWidth, kHeight), Viewport::Fit::ExactFit);
        sheet = makeSheet();
        root = SceneRoot::create();
        ImageGroup* group = ImageGroup::create(sheet.get());
        // The fixed seed gives the same sequence on each run, which keeps results comparable.
        // Adding or moving a next() call changes every value drawn after it.
        unsigned seed = 12345;
        auto next = [&seed]() {
            // Unsigned arithmetic wraps by definition, so the overflow here is harmless; the shift
            // and mask then yield 0 to 32767.
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) & 0x7fff;
        };
        for (int i = 0; i < kSprites; ++i) {
            const int frame = static_cast<int>(next() % 16);
            // Frame 6 is column 6 % 4 = 2 and row 6 / 4 = 1, so its box starts at (128, 64).
            ImageNode* s = ImageNode::createFromSurface(
                sheet.get(),
                Box(static_cast<float>(frame % 4 * 64), static_cast<float>(frame / 4 * 64), 64, 64));
            s->setPosition(static_cast<float>(next() % kWidth), static_cast<float>(next() % kHeight));
            s->setRotation(static_cast<float>(next() % 360));
            // Scales run from 0.5 to 1.49 in steps of 0.01.
            s->setScale(0.5f + static_cast<float>(next() % 100) / 100.f);
            s->setFlipX(next() % 2 == 0);
            group->addChild(s);
        }
        root->addChild(group);
    }
    // The body runs before the members are destroyed, so the stage is reset while root and sheet
    // still hold their objects.
    ~Scene() { Stage::instance()->reset(); }
};

// The same triangles the engine sends, captured once: a queue that records instead of drawing.
class Recorder : public RenderQueue {
public:
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // The surface is ignored because every sprite uses the one sheet; a scene with several
    // textures could not be replayed by rawFrame's single call.
    void drawTriangles(Surface*, const DrawVertex* v, size_t n, const int* idx, size_t ni) override {
        // Each batch numbers its vertices from 0, so its indices are shifted by what is already
        // stored: after 400 vertices, index 3 becomes 403. It must be read before this batch is
        // appended.
        const int base = static_cast<int>(vertices.size());
        for (size_t i = 0; i < n; ++i) {
            SDL_Vertex o;
            o.position.x = v[i].pos.x;
            // The engine's y grows upwards and SDL's downwards: 700 becomes 768 - 700 = 68.
            o.position.y = static_cast<float>(kHeight) - v[i].pos.y;
            o.color = SDL_Color{v[i].color.r, v[i].color.g, v[i].color.b, v[i].color.a};
            o.tex_coord.x = v[i].u;
            o.tex_coord.y = v[i].v;
            vertices.push_back(o);
        }
        for (size_t i = 0; i < ni; ++i) {
            indices.push_back(base + idx[i]);
        }
    }
};

void rawFrame(Renderer& r, SDL_Texture* tex, const Recorder& rec) {
    SDL_SetRenderDrawColor(r.sdl(), 0, 0, 0, 255);
    SDL_RenderClear(r.sdl());
    SDL_RenderGeometry(r.sdl(), tex, rec.vertices.data(), static_cast<int>(rec.vertices.size()),
                       rec.indices.data(), static_cast<int>(rec.indices.size()));
    // Makes SDL carry out its queued commands now; otherwise their cost could fall into the other
    // loop's measurement.
    SDL_RenderFlush(r.sdl());
}

void engineFrame(Renderer& r) {
    r.renderStage();
    SDL_RenderFlush(r.sdl());
}

// Runs both loops in the same process and reports engine / raw.
void compare(benchmark::State& state, Renderer& r) {
    Scene scene;
    Stage::instance()->runFirst(scene.root.get());
    // A frame with no elapsed time, run after the scene is set and before the recording, so that
    // both loops start from a settled stage.
    Stage::instance()->frame(0.f);
    Recorder rec;
    // Records the scene once from an identity transform, outside the timed loop, so the raw side
    // pays only for submitting the triangles.
    scene.root->visit(rec, Xform());
    SDL_Texture* tex = scene.sheet->textureFor(r.sdl());
    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0.0;
    double rawSeconds = 0.0;
    // The two loops alternate within each iteration, so a change in the machine's load affects
    // both sums alike.
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engineFrame(r);
        const auto t1 = Clock::now();
        rawFrame(r, tex, rec);
        const auto t2 = Clock::now();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        rawSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["engine_ms"] = benchmark::Counter(engineSeconds * 1e3 / state.iterations());
    state.counters["raw_ms"] = benchmark::Counter(rawSeconds * 1e3 / state.iterations());
    state.counters["engine_over_raw"] =
        benchmark::Counter(rawSeconds > 0.0 ? engineSeconds / rawSeconds : 0.0);
    state.counters["draw_calls"] = benchmark::Counter(static_cast<double>(r.drawCalls()));
}

void BM_SpritesSoftware(benchmark::State& state) {
    std::unique_ptr<Renderer> r = Renderer::createHeadless(kWidth, kHeight);
    if (!r) {
        state.SkipWithError("no software renderer");
        return;
    }
    compare(state, *r);
}
BENCHMARK(BM_SpritesSoftware)->Unit(benchmark::kMillisecond);

// The accelerated renderer in a hidden window, where a display exists.
void BM_SpritesAccelerated(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    // SDL is only initialised when DISPLAY is set and not empty. On this early return there is
    // nothing to undo.
    if (!display || !*display || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display");
        return;
    }
    SDL_Window* w = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    std::unique_ptr<Renderer> r = w ? Renderer::createForWindow(w, true) : nullptr;
    // A renderer that turns out to be software is refused too, as its figures would otherwise be
    // reported as accelerated.
    if (!r || r->software()) {
        state.SkipWithError("no accelerated renderer");
    } else {
        compare(state, *r);
    }
    // The order matters: the renderer goes before the window it draws to, and the window before
    // the video subsystem.
    r.reset();
    if (w) {
        SDL_DestroyWindow(w);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_SpritesAccelerated)->Unit(benchmark::kMillisecond);

}  // namespace
