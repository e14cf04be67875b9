/*
 * Posts callbacks from worker threads and checks that the target hears them on the drawing thread,
 * when a frame runs. It also covers lifetime: a queued call keeps its dispatcher alive, and
 * detaching drops whatever is still queued.
 */
#include "events/MainThreadNotifyDispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/Ptr.h"
#include "engine/ReleasePool.h"
#include "engine/testing/Loop.h"

namespace {

class Counter : public MainThreadNotifyTarget {
public:
    void onMainThreadNotifyBegin() override { check(&begins); }
    void onMainThreadNotifyFinish() override { check(&finishes); }
    void onMainThreadNotifyError() override { check(&errors); }
    // Plain integers suffice because the callbacks are expected on one thread; offThread reports
    // if that fails.
    int begins = 0, finishes = 0, errors = 0;
    bool offThread = false;

private:
    void check(int* n) {
        // The flag sticks once set, so one call on a wrong thread among hundreds is still seen.
        offThread |= !eng::Stage::instance()->isDrawingThread();
        ++*n;
    }
};

TEST(MainThreadNotifyDispatcher, CallsFromNetworkThreadsRunOnTheDrawingThreadNextFrame) {
    eng::test::Loop loop;
    loop.start();
    Counter target;
    eng::Ptr<MainThreadNotifyDispatcher> d(MainThreadNotifyDispatcher::create(&target));
    // 4 threads x 50 rounds make 200 calls of each kind.
    constexpr int kThreads = 4, kEach = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&d] {
            for (int i = 0; i < kEach; ++i) {
                d->postBegin();
                d->postFinish();
                d->postError();
            }
        });
    }
    // Frames run while the threads post.
    for (int i = 0; i < 5; ++i) {
        loop.frames(1);
    }
    for (auto& th : threads) {
        th.join();
    }
    // After the joins nothing more can be posted, so this frame delivers whatever the earlier ones
    // missed.
    loop.frames(1);
    EXPECT_EQ(kThreads * kEach, target.begins);
    EXPECT_EQ(kThreads * kEach, target.finishes);
    EXPECT_EQ(kThreads * kEach, target.errors);
    EXPECT_FALSE(target.offThread);
}

TEST(MainThreadNotifyDispatcher, NothingRunsBeforeTheFrameAndDetachDropsQueuedCalls) {
    eng::test::Loop loop;
    loop.start();
    Counter target;
    MainThreadNotifyDispatcher* d = MainThreadNotifyDispatcher::create(&target);
    // Joining at once means the call is queued before the test goes on.
    std::thread([d] { d->postFinish(); }).join();
    // Only the queued call holds it now.
    eng::ReleasePool::current().drain();
    EXPECT_EQ(0, target.finishes);
    // Delivery may release the last hold on the dispatcher, so d is not used after this frame.
    loop.frames(1);
    EXPECT_EQ(1, target.finishes);

    eng::Ptr<MainThreadNotifyDispatcher> kept(MainThreadNotifyDispatcher::create(&target));
    std::thread([&kept] { kept->postError(); }).join();
    kept->detach();
    loop.frames(1);
    EXPECT_EQ(0, target.errors);
    EXPECT_EQ(nullptr, kept->target());
}

}  // namespace
