/*
 * Logs a user in again with the cached password and tells its delegate of the start and the
 * outcome. Success is reported only from the synchronizer's callbacks, after onLoginFinished has
 * started the session. A synchronisation error still counts as success, because the login itself
 * has worked by then.
 */
#include "account/AutoLoginHandler.h"

#include "account/PasswordCache.h"

bool AutoLoginHandler::startAutoLogin(const std::string& username) {
    if (username.empty()) {
        return false;
    }
    const std::string password = PasswordCache::read(username);
    if (password.empty()) {
        return false;
    }
    if (delegate_ != nullptr) {
        delegate_->onAutoLoginStarted(this);
    }
    // A request that cannot be sent takes the failure path at once, and the method still answers
    // true.
    if (!sendLoginRequest(username, password, username)) {
        onLoginFailed(username);
    }
    return true;
}

void AutoLoginHandler::onLoginFinished(const LoginDTO& record, const std::string& /*userData*/) {
    startSessionAfterLogin(false, record);
}

void AutoLoginHandler::onLoginFailed(const std::string& userData) {
    if (!userData.empty()) {
        // An empty password is never stored: the cached one stays for the next start.
        PasswordCache::save(userData, std::string());
    }
    if (delegate_ != nullptr) {
        delegate_->onAutoLoginFinished(this, false);
    }
}

void AutoLoginHandler::onSynchronizerFinished(UserDataSynchronizer* /*synchronizer*/) {
    if (delegate_ != nullptr) {
        delegate_->onAutoLoginFinished(this, true);
    }
}

void AutoLoginHandler::onSynchronizerError(UserDataSynchronizer* /*synchronizer*/) {
    if (delegate_ != nullptr) {
        delegate_->onAutoLoginFinished(this, true);
    }
}
