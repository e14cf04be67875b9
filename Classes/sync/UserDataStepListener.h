#pragma once

// Where the hand-overs of a run's steps arrive, on the drawing thread. The synchroniser implements it, so
// that the dispatcher carrying them there (and the gem report holding that dispatcher) need not know the
// synchroniser.
class UserDataStepListener {
public:
    virtual ~UserDataStepListener() = default;
    // The gem report of run `runId` has been answered; `accepted` when the service took it.
    virtual void onGemsReported(unsigned long runId, bool accepted) = 0;
    // The file step of run `runId` has ended.
    virtual void onFileStepFinished(unsigned long runId) = 0;
};
