#pragma once

class UserDataSynchronizer;

// Hears how one run of a synchroniser goes; every call arrives on the drawing thread.
class SynchronizerDelegate {
public:
    virtual ~SynchronizerDelegate() = default;
    virtual void onSynchronizerStarted(UserDataSynchronizer* synchronizer) = 0;
    virtual void onSynchronizerFinished(UserDataSynchronizer* synchronizer) = 0;
    virtual void onSynchronizerError(UserDataSynchronizer* synchronizer) = 0;
};
