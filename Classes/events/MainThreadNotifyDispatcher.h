#pragma once

#include <mutex>

#include "engine/Counted.h"
#include "events/MainThreadNotifyTarget.h"

// Moves an owner's begin, finish and error notifications from a network thread to the drawing thread.
// The post* operations may be called from any thread: they go through the engine's thread-safe queue and
// the matching notify* runs on the drawing thread at the next frame. A pending call keeps the dispatcher
// alive; an owner that goes away detaches first, and calls still queued then do nothing.
class MainThreadNotifyDispatcher : public eng::Counted {
public:
    static MainThreadNotifyDispatcher* create(MainThreadNotifyTarget* target);
    bool init(MainThreadNotifyTarget* target);

    void postBegin();
    void postFinish();
    void postError();

    // Drawing thread.
    void notifyBegin(float dt);
    void notifyFinish(float dt);
    void notifyError(float dt);

    // Any thread; after it returns no notification reaches the old target.
    void detach();
    MainThreadNotifyTarget* target() const;

private:
    using Call = void (MainThreadNotifyDispatcher::*)(float);
    void post(Call call);
    // The target, locked for the call so that detach() waits for a notification in progress.
    template <typename Fn>
    void withTarget(Fn fn);

    mutable std::recursive_mutex _mutex;
    MainThreadNotifyTarget* _target = nullptr;
};
