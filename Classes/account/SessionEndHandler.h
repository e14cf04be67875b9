#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "account/SessionEndHandlerDelegate.h"
#include "sync/SynchronizerDelegate.h"

class Session;

// Runs the last synchronisation of a user who logs out, on a copy of the session's synchroniser
// that outlives the session. Each copy is destroyed on a frame after its run ended. Use on the
// drawing thread.
class SessionEndHandler : public SynchronizerDelegate {
public:
    static constexpr const char* kDestroyCopyFuncKey = "SessionEndHandler::destroyCopy";

    static SessionEndHandler* sharedSessionEndHandler();

    // False when the session has no synchroniser or the run could not start.
    bool handle(Session* session, SessionEndHandlerDelegate* delegate = nullptr);
    // Logout: the final synchronisation of a user's session when a connection is available, then
    // the anonymous session. Answers the anonymous session.
    Session* logout(SessionEndHandlerDelegate* delegate = nullptr);
    // Forgets a delegate that goes away before the run it waits for has ended.
    void removeDelegate(SessionEndHandlerDelegate* delegate);
    std::size_t runningCopies() const { return copies_.size(); }

    void onSynchronizerStarted(UserDataSynchronizer* synchronizer) override;
    void onSynchronizerFinished(UserDataSynchronizer* synchronizer) override;
    void onSynchronizerError(UserDataSynchronizer* synchronizer) override;

private:
    SessionEndHandler() = default;
    void runEnded(UserDataSynchronizer* synchronizer, bool success);
    void destroyLater(UserDataSynchronizer* copy);
    void destroyNow(UserDataSynchronizer* copy);

    std::map<std::string, SessionEndHandlerDelegate*> delegates_;
    std::vector<std::unique_ptr<UserDataSynchronizer>> copies_;
};
