#include "sync/UserDataStepFinishDispatcher.h"

#include "sync/UserDataSynchronizer.h"

UserDataStepFinishDispatcher* UserDataStepFinishDispatcher::create(UserDataSynchronizer* synchronizer) {
    return eng::make<UserDataStepFinishDispatcher>(synchronizer);
}

bool UserDataStepFinishDispatcher::init(UserDataSynchronizer* synchronizer) {
    synchronizer_ = synchronizer;
    return synchronizer_ != nullptr;
}

void UserDataStepFinishDispatcher::run(unsigned long runId) {
    if (synchronizer_ != nullptr) {
        synchronizer_->onFileStepFinished(runId);
    }
}

void UserDataStepFinishDispatcher::gemsReported(unsigned long runId, bool accepted) {
    if (synchronizer_ != nullptr) {
        synchronizer_->onGemsReported(runId, accepted);
    }
}
