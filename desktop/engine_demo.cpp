// Headless engine demo: a scene of a few hundred moving nodes, a pushed screen with the tiled fade, a few
// scripted touches, about five seconds of frames under the simulated clock, then a short summary.

#include "engine/Clock.h"
#include "engine/GraphNode.h"
#include "engine/HeadlessLoop.h"
#include "engine/InputRouter.h"
#include "engine/PointerListener.h"
#include "engine/Rand.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"
#include "engine/TileFadeTransition.h"
#include "engine/Tween.h"

#include <cstdio>

using namespace eng;

int main() {
    Stage* stage = Stage::instance();
    stage->viewport()->createView("Rirez Tarvelo");
    stage->viewport()->setFrameSize(Sz(1920, 1080));
    stage->viewport()->setDesign(Sz(1024, 768), Viewport::Fit::FixedHeight);
    // The fixed seed comes before the nodes are made, so their positions and move lengths repeat
    // from run to run.
    Rand::seed(7);

    SceneRoot* home = SceneRoot::create();
    const Sz win = stage->windowSize();
    int finishedMoves = 0;
    for (int i = 0; i < 300; ++i) {
        GraphNode* n = GraphNode::create();
        n->setContentSize(Sz(20, 20));
        n->setAnchor(P2(0.5f, 0.5f));
        n->setPosition(P2(Rand::unit() * win.w, Rand::unit() * win.h));
        home->addChild(n, i % 4);
        float d = 0.5f + Rand::unit();
        n->run(tween::forever(tween::turnBy(1.f, 90.f)));
        n->run(tween::chain({tween::eased(tween::moveBy(d, P2(0, -50)), Curve::BounceOut),
                             tween::call([&finishedMoves] { ++finishedMoves; })}));
    }
    int taps = 0;
    PointerListener* tapper = PointerListener::create();
    tapper->began = [&taps](Pointer*, PointerEvent*) {
        ++taps;
        return true;
    };
    stage->input()->attach(tapper, home);
    stage->runFirst(home);

    // Opens a screen after 3 s and measures how long the transition is the running scene.
    double pushedAt = -1.0, arrivedAt = -1.0;
    // By 3 s the 63 frames around the touches, about 1.05 s, are long past, so the taps still meet
    // the home scene, and 2 s remain for the 0.5 s fade.
    home->once(
        [&](float) {
            pushedAt = Clock::seconds();
            stage->push(TileFadeTransition::create(0.5f, SceneRoot::create()));
            // The address of arrivedAt and the name "watch" together identify this poll; cancel()
            // below has to name the same pair.
            stage->scheduler()->every(
                &arrivedAt,
                [&](float) {
                    if (!stage->runningIsTransition()) {
                        arrivedAt = Clock::seconds();
                        stage->scheduler()->cancel(&arrivedAt, "watch");
                    }
                },
                "watch", 0.f);
        },
        "demo::openFeature", 3.f);

    HeadlessLoop loop(1.f / 60.f);
    loop.frames(60);
    for (int i = 0; i < 3; ++i) {
        stage->input()->inject(i, PointerEvent::Phase::Began, P2(100.f * i, 100.f));
        stage->input()->inject(i, PointerEvent::Phase::Ended, P2(100.f * i, 100.f));
        loop.frames(1);
    }
    // 60 frames ran first and each of the three touches took one, 63 in all, so this brings the
    // run to 300 frames, 5 s at 1/60 s each.
    loop.frames(300 - 63);

    std::printf("engine demo: %llu frames, %.2f s simulated, window %.2f x %.0f\n", stage->frames(),
                Clock::seconds(), win.w, win.h);
    const double transition = arrivedAt - pushedAt;
    std::printf("  nodes %zu, moves finished %d, taps %d, transition %.3f s, scenes on stack %zu\n",
                home->childCount(), finishedMoves, taps, transition, stage->depth());
    // A fade that began but was never seen to end leaves arrivedAt at -1 and gives a negative
    // time, which fails. The 0.01 s tolerance is less than one frame of about 0.017 s, so a fade
    // that is a frame late fails as well.
    bool ok =
        finishedMoves == 300 && taps == 3 && transition > 0.49 && transition < 0.51 && stage->depth() == 2;
    std::printf("  %s\n", ok ? "ok" : "unexpected result");
    // The callbacks refer to locals of main, so the stage is cleared while those still exist; its
    // depth is read before this.
    stage->reset();
    return ok ? 0 : 1;
}
