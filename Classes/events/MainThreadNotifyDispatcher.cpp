/*
 * Carries notifications to the drawing thread through the scheduler's queue. Each post function
 * queues its matching notify function, which looks up the target only when it runs, so a detach in
 * between silences it. One mutex guards the target and is held during the callback.
 */
#include "events/MainThreadNotifyDispatcher.h"

#include "engine/FrameScheduler.h"
#include "engine/Ptr.h"
#include "engine/Stage.h"

MainThreadNotifyDispatcher* MainThreadNotifyDispatcher::create(MainThreadNotifyTarget* target) {
    return eng::make<MainThreadNotifyDispatcher>(target);
}

bool MainThreadNotifyDispatcher::init(MainThreadNotifyTarget* target) {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    _target = target;
    return true;
}

void MainThreadNotifyDispatcher::postBegin() {
    post(&MainThreadNotifyDispatcher::notifyBegin);
}

void MainThreadNotifyDispatcher::postFinish() {
    post(&MainThreadNotifyDispatcher::notifyFinish);
}

void MainThreadNotifyDispatcher::postError() {
    post(&MainThreadNotifyDispatcher::notifyError);
}

void MainThreadNotifyDispatcher::post(Call call) {
    // The queue, not the timers: it is the scheduler's one entry point meant for other threads.
    eng::Ptr<MainThreadNotifyDispatcher> self(this);
    // The captured pointer keeps the dispatcher alive while the call is queued. The 0.f only fills
    // the time argument, which the notify functions ignore.
    eng::Stage::instance()->scheduler()->post([self, call]() { (self.get()->*call)(0.f); });
}

template <typename Fn>
void MainThreadNotifyDispatcher::withTarget(Fn fn) {
    // The mutex is recursive so that a callback can call detach() or target() on the same thread
    // without deadlock.
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    if (_target != nullptr) {
        fn(_target);
    }
}

void MainThreadNotifyDispatcher::notifyBegin(float) {
    withTarget([](MainThreadNotifyTarget* t) { t->onMainThreadNotifyBegin(); });
}

void MainThreadNotifyDispatcher::notifyFinish(float) {
    withTarget([](MainThreadNotifyTarget* t) { t->onMainThreadNotifyFinish(); });
}

void MainThreadNotifyDispatcher::notifyError(float) {
    withTarget([](MainThreadNotifyTarget* t) { t->onMainThreadNotifyError(); });
}

void MainThreadNotifyDispatcher::detach() {
    // The caller must not hold a lock that a running callback needs, or both threads would wait
    // for each other.
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    _target = nullptr;
}

MainThreadNotifyTarget* MainThreadNotifyDispatcher::target() const {
    std::lock_guard<std::recursive_mutex> lock(_mutex);
    return _target;
}
