#pragma once

#include "engine/Counted.h"

class UserDataStepListener;

// Carries the end of a run's gem report and of its file step back to the drawing thread, to the listener
// (the synchroniser). The worker keeps it alive while the hand-over is queued; the listener detaches it when
// it goes away, after which `run` does nothing. Used on the drawing thread only, apart from its reference
// count.
class UserDataStepFinishDispatcher : public eng::Counted {
public:
    static UserDataStepFinishDispatcher* create(UserDataStepListener* listener);
    bool init(UserDataStepListener* listener);

    // Advances the listener past the file step of run `runId`, if it is still that run.
    void run(unsigned long runId);
    // Hands over the outcome of run `runId`'s gem report, if it is still that run.
    void gemsReported(unsigned long runId, bool accepted);
    void detach() { listener_ = nullptr; }

private:
    UserDataStepListener* listener_ = nullptr;
};
