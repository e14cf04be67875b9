/*
 * Drives a frame scheduler by hand, in steps of a sixtieth of a second, and checks which callbacks
 * ran, on which frame and in what order. Most tests own their scheduler and call tick or runPosted
 * themselves, so nothing runs between those calls; the worker-thread test goes through a Stage and
 * its loop because it needs a drawing thread. Callbacks write to locals captured by reference, so
 * those locals have to outlive the last tick. A timer is found again by its target address
 * together with a string key or a member handler.
 */
#include "engine/FrameScheduler.h"
#include "engine/Stage.h"
#include "engine/testing/Loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace eng;

namespace {
const float kDt = 1.f / 60.f;
// Only their addresses are used: two objects give two distinct targets, and the values play no
// part.
int A, B;  // target identities
}  // namespace

// First-call frame and number of calls in the first 2 s, per timing.
struct TimerCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    int firstFrame;
    int callsIn120;
};

class SchedulerTiming : public ::testing::TestWithParam<TimerCase> {};

TEST_P(SchedulerTiming, FiresOnTheExpectedFrames) {
    const TimerCase& c = GetParam();
    FrameScheduler s;
    std::vector<int> frames;
    int frame = 0;
    // The callback reads `frame` by reference, so each entry is the number of the tick that is
    // running.
    s.every(
        &A, [&](float) { frames.push_back(frame); }, "k", c.interval, c.repeat, c.delay);
    for (frame = 1; frame <= 120; ++frame) {
        s.tick(kDt);
    }
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front(), c.firstFrame);
    EXPECT_EQ(static_cast<int>(frames.size()), c.callsIn120);
}

// halfSecond: 0.5 s is 30 frames, so calls fall on 30, 60, 90 and 120. repeatTwice: the repeat
// count excludes the first call, giving 15, 30 and 45. delayThenEvery: the delay stands in for the
// first interval and is not added to it, giving 60, 90 and 120.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchedulerTiming,
    ::testing::Values(TimerCase{"everyFrame", 0.f, FrameScheduler::kForever, 0.f, 1, 120},
                      TimerCase{"halfSecond", 0.5f, FrameScheduler::kForever, 0.f, 30, 4},
                      TimerCase{"repeatTwice", 0.25f, 2, 0.f, 15, 3},
                      TimerCase{"delayThenEvery", 0.5f, FrameScheduler::kForever, 1.f, 60, 3},
                      TimerCase{"oneShotNextFrame", 0.f, 0, 0.f, 1, 1},
                      TimerCase{"oneShotAfter1s", 0.f, 0, 1.f, 60, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Scheduler, OneShotFromACallbackRunsNextFrameNotThisOne) {
    FrameScheduler s;
    std::vector<std::string> log;
    s.once(
        &A,
        [&](float) {
            log.push_back("first");
            // Although its delay is zero, the inner one-shot waits for the next tick. Otherwise a
            // callback that schedules itself again could keep a single tick going forever.
            s.once(
                &A, [&](float) { log.push_back("second"); }, "LaunchLayer::goToSplash", 0.f);
        },
        "k1", 0.f);
    s.tick(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(s.has(&A, "LaunchLayer::goToSplash"));
    s.tick(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(s.has(&A, "LaunchLayer::goToSplash"));
}

TEST(Scheduler, UpdatesRunBeforeTimersInPriorityThenRegistrationOrder) {
    FrameScheduler s;
    std::vector<std::string> log;
    s.every(
        &A, [&](float) { log.push_back("timerA"); }, "t", 0.f);
    s.every(
        &B, [&](float) { log.push_back("timerB"); }, "t", 0.f);
    // Registered after both timers, and with the larger priority number first, so the expected log
    // cannot come from registration order alone.
    s.tickEachFrame(
        &B, [&](float) { log.push_back("tickB+1"); }, 1);
    s.tickEachFrame(
        &A, [&](float) { log.push_back("tickA-1"); }, -1);
    s.tick(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"tickA-1", "tickB+1", "timerA", "timerB"}));
}

TEST(Scheduler, CallbacksMayCancelThemselvesAndOthers) {
    FrameScheduler s;
    int self = 0, other = 0, later = 0;
    s.every(
        &A,
        [&](float) {
            ++self;
            // The callback removes its own entry while it runs, and then one queued behind it for
            // the same tick. The "later" timer shows that these removals make the scheduler skip
            // nothing else.
            s.cancel(&A, "self");
            s.cancel(&B, "other");
        },
        "self", 0.f);
    s.every(
        &B, [&](float) { ++other; }, "other", 0.f);
    s.every(
        &B, [&](float) { ++later; }, "later", 0.f);
    for (int i = 0; i < 3; ++i) {
        s.tick(kDt);
    }
    EXPECT_EQ(self, 1);
    EXPECT_EQ(other, 0);  // cancelled before its turn in the same frame
    EXPECT_EQ(later, 3);
}

TEST(Scheduler, SameKeyReplacesAndTargetsAreIndependent) {
    FrameScheduler s;
    int first = 0, second = 0, b = 0;
    s.every(
        &A, [&](float) { ++first; }, "k", 0.f);
    s.every(
        &A, [&](float) { ++second; }, "k", 0.f);
    s.every(
        &B, [&](float) { ++b; }, "k", 0.f);
    s.tick(kDt);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(b, 1);
    // B's timer has the same key "k" but another target, so it survives and goes from 1 to 2.
    s.cancelAll(&A);
    s.tick(kDt);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(b, 2);
}

TEST(Scheduler, PausedTargetKeepsItsTime) {
    FrameScheduler s;
    int calls = 0;
    s.every(
        &A, [&](float) { ++calls; }, "k", 1.f);
    for (int i = 0; i < 30; ++i) {
        s.tick(kDt);
    }
    // 30 frames count before the pause and 29 after it, 59 in all, so the next one completes the
    // second. The 100 paused frames would have passed it on their own.
    s.pauseTarget(&A);
    for (int i = 0; i < 100; ++i) {
        s.tick(kDt);
    }
    EXPECT_EQ(calls, 0);
    s.resumeTarget(&A);
    for (int i = 0; i < 29; ++i) {
        s.tick(kDt);
    }
    EXPECT_EQ(calls, 0);
    s.tick(kDt);
    EXPECT_EQ(calls, 1);
}

struct Ticker : Counted {
    int n = 0;
    void onTick(float) { ++n; }
};

TEST(Scheduler, MemberHandlerForm) {
    FrameScheduler s;
    Ticker* t = new Ticker();
    // The handler takes the place of a string key, so the same value must be given to every, has
    // and cancel.
    auto h = static_cast<TickHandler>(&Ticker::onTick);
    s.every(t, h, 0.f);
    EXPECT_TRUE(s.has(t, h));
    s.tick(kDt);
    s.cancel(t, h);
    s.tick(kDt);
    EXPECT_EQ(t->n, 1);
    t->release();
}

TEST(Scheduler, PostedCallsRunOnceAtTheNextFrameAndKeyedOnesCanBeCancelled) {
    FrameScheduler s;
    std::vector<std::string> log;
    s.post([&] {
        log.push_back("a");
        s.post([&] { log.push_back("posted-while-draining"); });
    });
    s.post(&A, "UserDataSynchronizer_finish", [&] { log.push_back("cancelled"); });
    s.post(&B, "kept", [&] { log.push_back("kept"); });
    EXPECT_TRUE(s.has(&A, "UserDataSynchronizer_finish"));
    s.cancel(&A, "UserDataSynchronizer_finish");
    s.runPosted();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "kept"}));
    s.runPosted();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "kept", "posted-while-draining"}));
}

TEST(Scheduler, PostAndScheduleFromWorkerThreadsRunOnTheDrawingThread) {
    test::Loop loop;
    Stage* stage = loop.stage();
    loop.frames(1);
    std::atomic<int> ranOnDrawing{0}, ranElsewhere{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
        workers.emplace_back([&, w] {
            for (int i = 0; i < 50; ++i) {
                auto check = [&] { (Stage::instance()->isDrawingThread() ? ranOnDrawing : ranElsewhere)++; };
                stage->scheduler()->post(check);
                // `check` is copied because it is a local of one loop pass, gone by the time a
                // frame runs the call. Worker and index make each key unique; a repeated key on
                // one target would replace the earlier timer.
                stage->scheduler()->once(
                    &A, [check](float) { check(); }, "w" + std::to_string(w) + "_" + std::to_string(i), 0.f);
            }
        });
    }
    // Frames keep running while the workers post.
    for (int i = 0; i < 20; ++i) {
        loop.frames(1);
    }
    for (auto& t : workers) {
        t.join();
    }
    // After the joins nothing more is added, so these frames run what is still waiting. Each pass
    // handed over one post and one timer, hence 4 * 50 * 2.
    loop.frames(2);
    EXPECT_EQ(ranOnDrawing.load(), 4 * 50 * 2);
    EXPECT_EQ(ranElsewhere.load(), 0);
}
