/*
 * Forwards the results of a run's two steps to the listener, as long as one is attached.
 */
#include "sync/UserDataStepFinishDispatcher.h"

#include "sync/UserDataStepListener.h"

UserDataStepFinishDispatcher* UserDataStepFinishDispatcher::create(UserDataStepListener* listener) {
    return eng::make<UserDataStepFinishDispatcher>(listener);
}

bool UserDataStepFinishDispatcher::init(UserDataStepListener* listener) {
    listener_ = listener;
    return listener_ != nullptr;
}

void UserDataStepFinishDispatcher::run(unsigned long runId) {
    // A hand-over may still be queued when the listener detaches, so the pointer is tested at the
    // time of the call.
    if (listener_ != nullptr) {
        listener_->onFileStepFinished(runId);
    }
}

void UserDataStepFinishDispatcher::gemsReported(unsigned long runId, bool accepted) {
    if (listener_ != nullptr) {
        listener_->onGemsReported(runId, accepted);
    }
}
