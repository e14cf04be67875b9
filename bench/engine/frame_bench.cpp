// One frame of a 5,000-node scene with running motions and per-frame ticks, against a baseline that only
// walks the same tree. The "ratio" counter is full frame time / walk time, measured in the same run.
//
// Both benchmarks run the same sequence, a frame then a walk, and time only their own half: a walk
// measured alone (or right after the other benchmark) sees other caches than one that follows a
// frame, and the pair's ratio then describes the run order rather than the engine.

#include "engine/GraphNode.h"
#include "engine/RenderQueue.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"
#include "engine/Tween.h"

#include <benchmark/benchmark.h>

#include <chrono>

using namespace eng;

namespace {

constexpr int kGroups = 50;
constexpr int kLeavesPerGroup = 99;  // 50 groups + 4,950 leaves + the scene's own children = 5,000 nodes
constexpr float kDt = 1.f / 60.f;

struct Spinner : GraphNode {
    static Spinner* create() { return make<Spinner>(); }
    void tick(float dt) override { setRotation(rotation() + 30.f * dt); }
};

SceneRoot* buildScene() {
    Stage* stage = Stage::instance();
    stage->reset();
    SceneRoot* scene = SceneRoot::create();
    for (int g = 0; g < kGroups; ++g) {
        Spinner* group = Spinner::create();
        group->setContentSize(Sz(100, 100));
        group->setPosition(P2(20.f * g, 10.f * g));
        group->scheduleTick();
        scene->addChild(group, g % 3 - 1);
        for (int i = 0; i < kLeavesPerGroup; ++i) {
            GraphNode* leaf = GraphNode::create();
            leaf->setContentSize(Sz(10, 10));
            leaf->setPosition(P2(static_cast<float>(i % 10) * 10.f, static_cast<float>(i / 10) * 10.f));
            group->addChild(leaf, i % 5 - 2);
            float d = 0.5f + 0.01f * static_cast<float>(i % 7);
            leaf->run(
                tween::forever(tween::chain({tween::moveBy(d, P2(5, 0)), tween::moveBy(d, P2(-5, 0))})));
            if (i % 2 == 0) {
                leaf->run(tween::forever(tween::eased(tween::scale(d, 1.2f), Curve::SineInOut)));
            }
        }
    }
    stage->runFirst(scene);
    stage->frame(kDt);  // enters the scene
    return scene;
}

void BM_WalkOnly(benchmark::State& state) {
    SceneRoot* scene = buildScene();
    RenderQueue queue;
    for (auto _ : state) {
        state.PauseTiming();
        Stage::instance()->frame(kDt);
        state.ResumeTiming();
        queue.reset();
        scene->visit(queue, Xform());
        benchmark::DoNotOptimize(queue.visited());
    }
    state.counters["nodes"] = static_cast<double>(queue.visited());
    Stage::instance()->reset();
}
BENCHMARK(BM_WalkOnly)->Unit(benchmark::kMicrosecond);

void BM_FullFrame(benchmark::State& state) {
    SceneRoot* scene = buildScene();
    RenderQueue queue;
    using clock = std::chrono::steady_clock;
    double frameNs = 0, walkNs = 0;
    for (auto _ : state) {
        auto t0 = clock::now();
        Stage::instance()->frame(kDt);
        auto t1 = clock::now();
        state.PauseTiming();
        queue.reset();
        auto w0 = clock::now();
        scene->visit(queue, Xform());
        auto w1 = clock::now();
        benchmark::DoNotOptimize(queue.visited());
        state.ResumeTiming();
        frameNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
        walkNs += std::chrono::duration<double, std::nano>(w1 - w0).count();
    }
    state.counters["nodes"] = static_cast<double>(Stage::instance()->renderQueue()->visited());
    state.counters["ratio_vs_walk"] = walkNs > 0 ? frameNs / walkNs : 0.0;
    Stage::instance()->reset();
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
