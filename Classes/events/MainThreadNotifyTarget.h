#pragma once

// What a MainThreadNotifyDispatcher calls on the drawing thread: the owner tells its own observers.
class MainThreadNotifyTarget {
public:
    virtual ~MainThreadNotifyTarget() = default;
    virtual void onMainThreadNotifyBegin() = 0;
    virtual void onMainThreadNotifyFinish() = 0;
    virtual void onMainThreadNotifyError() = 0;
};
