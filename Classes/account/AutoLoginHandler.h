#pragma once

#include <string>

#include "account/AutoLoginHandlerDelegate.h"
#include "account/LoginHandler.h"

// Logs the user of the latest session in again with the cached password, without dialogs.
class AutoLoginHandler : public LoginHandler {
public:
    void setDelegate(AutoLoginHandlerDelegate* delegate) { delegate_ = delegate; }

    // False (and nothing sent) for an empty username or without a cached password.
    bool startAutoLogin(const std::string& username);

    void onSynchronizerFinished(UserDataSynchronizer* synchronizer) override;
    void onSynchronizerError(UserDataSynchronizer* synchronizer) override;

protected:
    void onLoginFinished(const LoginDTO& record, const std::string& userData) override;
    void onLoginFailed(const std::string& userData) override;

private:
    AutoLoginHandlerDelegate* delegate_ = nullptr;
};
