/*
 * Keeps a logged-out user's last synchronisation running after the session is gone. handle()
 * copies the synchroniser, registers the delegate under the username and starts the run; the
 * callbacks find the delegate again by that name. Every run that started and ends goes through
 * runEnded(), which tells the delegate and posts the destruction of the copy.
 */
#include "account/SessionEndHandler.h"

#include <algorithm>

#include "account/Session.h"
#include "account/SessionManager.h"
#include "engine/FrameScheduler.h"
#include "engine/Stage.h"
#include "host/HostActivity.h"
#include "sync/UserDataSynchronizer.h"

SessionEndHandler* SessionEndHandler::sharedSessionEndHandler() {
    static SessionEndHandler* handler = new SessionEndHandler();
    return handler;
}

bool SessionEndHandler::handle(Session* session, SessionEndHandlerDelegate* delegate) {
    if (session == nullptr || session->getSynchronizer() == nullptr) {
        return false;
    }
    const std::string username = session->getUsername();
    if (delegate != nullptr) {
        // Registered before the run starts, so a start reported during synchronize() already finds
        // it. One delegate is kept per username; a later one replaces it.
        delegates_[username] = delegate;
    }
    copies_.push_back(session->getSynchronizer()->copy());
    UserDataSynchronizer* copy = copies_.back().get();
    if (!copy->synchronize(this)) {
        // No run started, so the registration and the copy are both undone at once.
        delegates_.erase(username);
        destroyNow(copy);
        return false;
    }
    return true;
}

Session* SessionEndHandler::logout(SessionEndHandlerDelegate* delegate) {
    Session* session = SessionManager::instance()->currentSession();
    if (session != nullptr && !session->isAnonymousSession() && HostActivity::isConnectionAvailable()) {
        // Must come before the anonymous session starts, which destroys this session and its
        // synchroniser. The result is ignored: logout goes on even if no run starts.
        handle(session, delegate);
    }
    return SessionManager::startAnonymousSession();
}

void SessionEndHandler::removeDelegate(SessionEndHandlerDelegate* delegate) {
    for (auto it = delegates_.begin(); it != delegates_.end();) {
        // The whole map is searched because one delegate may wait for several usernames.
        it = it->second == delegate ? delegates_.erase(it) : std::next(it);
    }
}

void SessionEndHandler::onSynchronizerStarted(UserDataSynchronizer* synchronizer) {
    auto it = delegates_.find(synchronizer->getUsername());
    if (it != delegates_.end()) {
        it->second->onFinalSynchronizationStarted(synchronizer->getUsername());
    }
}

void SessionEndHandler::onSynchronizerFinished(UserDataSynchronizer* synchronizer) {
    runEnded(synchronizer, true);
}

void SessionEndHandler::onSynchronizerError(UserDataSynchronizer* synchronizer) {
    runEnded(synchronizer, false);
}

void SessionEndHandler::runEnded(UserDataSynchronizer* synchronizer, bool success) {
    const std::string username = synchronizer->getUsername();
    auto it = delegates_.find(username);
    if (it != delegates_.end()) {
        SessionEndHandlerDelegate* delegate = it->second;
        // Erased before the call, so the delegate may call removeDelegate() or handle() from
        // inside it without touching a live iterator.
        delegates_.erase(it);
        delegate->onFinalSynchronizationEnded(username, success);
    }
    // Never inside the copy's own callback: it is still on the stack.
    destroyLater(synchronizer);
}

void SessionEndHandler::destroyLater(UserDataSynchronizer* copy) {
    eng::Stage::instance()->scheduler()->post([this, copy] { destroyNow(copy); });
}

void SessionEndHandler::destroyNow(UserDataSynchronizer* copy) {
    copies_.erase(std::remove_if(copies_.begin(), copies_.end(),
                                 [copy](const std::unique_ptr<UserDataSynchronizer>& held) {
                                     return held.get() == copy;
                                 }),
                  copies_.end());
}
