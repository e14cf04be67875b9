#pragma once

#include <string>

#include "account/AccountPresenter.h"
#include "account/DialogLoginHandlerDelegate.h"
#include "account/LoginHandler.h"

namespace eng {
class GraphNode;
}
class LoginInfoContainer;
class UsersDAO;

// The login a user starts from the login control: user selection or login dialog, the question
// about anonymous data, the session start and its first synchronisation, with the loading layer
// shown meanwhile. The dialogs call back the on...Dialog... operations.
class DialogLoginHandler : public LoginHandler {
public:
    DialogLoginHandler();
    ~DialogLoginHandler() override;

    void setDelegate(DialogLoginHandlerDelegate* delegate) { delegate_ = delegate; }
    DialogLoginHandlerDelegate* getDelegate() const { return delegate_; }

    void presentLogin(eng::GraphNode* parent);
    AccountPresenter::DialogId shownDialog() const { return shownDialog_; }

    // From the login dialog and the user-selection dialog.
    void onLoginDialogSelectedSubmit(AccountPresenter::DialogId dialog, const std::string& username,
                                     const std::string& password);
    // From the import question; each answers whether the dialog closes.
    bool onImportAnonymousDialogClickYes(AccountPresenter::DialogId dialog, LoginInfoContainer* userObject);
    bool onImportAnonymousDialogClickNo(AccountPresenter::DialogId dialog, LoginInfoContainer* userObject);
    void onDialogWillShow(AccountPresenter::DialogId dialog);
    void onDialogDismiss(AccountPresenter::DialogId dialog);

    void onSynchronizerStarted(UserDataSynchronizer* synchronizer) override;
    void onSynchronizerFinished(UserDataSynchronizer* synchronizer) override;
    void onSynchronizerError(UserDataSynchronizer* synchronizer) override;

protected:
    void onLoginFinished(const LoginDTO& record, const std::string& userData) override;
    void onLoginFailed(const std::string& userData) override;

private:
    void answerImport(AccountPresenter::DialogId dialog, LoginInfoContainer* userObject, bool import);
    void dismissShownDialog();
    void endFlow();

    std::unique_ptr<UsersDAO> usersDao_;
    DialogLoginHandlerDelegate* delegate_ = nullptr;
    eng::GraphNode* parent_ = nullptr;
    AccountPresenter::DialogId shownDialog_ = AccountPresenter::kNoDialog;
};
