/*
 * Drives an interactive login from its first dialog to the end of the first synchronisation.
 * presentLogin opens a dialog whose submission sends the request, and the inherited LoginHandler
 * answers through onLoginFinished or onLoginFailed. Success leads to startSessionAfterLogin,
 * directly or after the question about anonymous data, and the synchroniser's callbacks then lead
 * to endFlow. shownDialog_ and parent_ carry the state between these asynchronous steps.
 */
#include "account/DialogLoginHandler.h"

#include <vector>

#include "account/AccessControl.h"
#include "account/AnonymousDataExporter.h"
#include "account/LoginInfoContainer.h"
#include "account/SessionManager.h"
#include "storage/UsersDAO.h"

DialogLoginHandler::DialogLoginHandler() : usersDao_(std::make_unique<UsersDAO>()) {}

// Defined here because the header only forward-declares UsersDAO, and unique_ptr needs the
// complete type to delete it.
DialogLoginHandler::~DialogLoginHandler() = default;

void DialogLoginHandler::presentLogin(eng::GraphNode* parent) {
    if (shownDialog_ != AccountPresenter::kNoDialog) {
        return;
    }
    // Kept as a bare pointer for the import question and the error message, which open after the
    // service has answered, so the node must live until then.
    parent_ = parent;
    Session* session = SessionManager::instance()->currentSession();
    std::vector<std::string> usernames;
    for (const UserDAO& user : usersDao_->allUsers()) {
        const std::string& name = user.getKey();
        // Leaves out the user who is already logged in: with rows "a" and "b" and a session of
        // "a", only "b" is offered. Without a session, or with the anonymous one, both are.
        if (session == nullptr || session->isAnonymousSession() || session->getUsername() != name) {
            usernames.push_back(name);
        }
    }
    AccountPresenter* presenter = AccountPresenter::shared();
    if (!usernames.empty()) {
        shownDialog_ = presenter->showUserSelectionDialog(parent, usernames, this);
        return;
    }
    // Reached only when there is no stored user to choose. A refusal leaves shownDialog_ at
    // kNoDialog, so a later call can try again.
    if (AccessControl::handleResult(AccessControl::verifyAccess(AccessControl::kFeatureLogin), parent)) {
        shownDialog_ = presenter->showLoginDialog(parent, this);
    }
}

void DialogLoginHandler::onLoginDialogSelectedSubmit(AccountPresenter::DialogId /*dialog*/,
                                                     const std::string& username,
                                                     const std::string& password) {
    AccountPresenter::shared()->showLoading(std::string());
    if (delegate_ != nullptr) {
        delegate_->onDialogLoginStarted(this);
    }
    // The password goes along a second time as user data, which is how onLoginFinished gets it
    // back for caching. A request that cannot be sent takes the same path as a refused one, so the
    // loading layer is removed.
    if (!sendLoginRequest(username, password, password)) {
        onLoginFailed(password);
    }
}

void DialogLoginHandler::onLoginFinished(const LoginDTO& record, const std::string& userData) {
    dismissShownDialog();
    if (AnonymousDataExporter::existsAnonymousData()) {
        LoginInfoContainer* container = LoginInfoContainer::create(record, userData);
        shownDialog_ = AccountPresenter::shared()->showImportAnonymousDialog(parent_, container, this);
        AccountPresenter::shared()->hideLoading();
        return;
    }
    startSessionAfterLogin(false, record, userData);
}

void DialogLoginHandler::onLoginFailed(const std::string& /*userData*/) {
    AccountPresenter* presenter = AccountPresenter::shared();
    presenter->showMessageDialog(parent_, AccountPresenter::kMessageDialogType,
                                 AccountPresenter::kGenericErrorText, nullptr);
    presenter->hideLoading();
    if (delegate_ != nullptr) {
        delegate_->onDialogLoginFinished(this, false);
    }
}

bool DialogLoginHandler::onImportAnonymousDialogClickYes(AccountPresenter::DialogId dialog,
                                                         LoginInfoContainer* userObject) {
    answerImport(dialog, userObject, true);
    return true;
}

bool DialogLoginHandler::onImportAnonymousDialogClickNo(AccountPresenter::DialogId dialog,
                                                        LoginInfoContainer* userObject) {
    answerImport(dialog, userObject, false);
    return true;
}

void DialogLoginHandler::answerImport(AccountPresenter::DialogId dialog, LoginInfoContainer* userObject,
                                      bool import) {
    AccountPresenter* presenter = AccountPresenter::shared();
    presenter->showLoading(std::string());
    if (userObject == nullptr) {
        presenter->dismissDialog(dialog);
        endFlow();
        return;
    }
    // Held across the session start, which may drain the dialog's references.
    userObject->retain();
    // Copied before the release, because the container may be gone by the time the session start
    // uses the values.
    const LoginDTO record = userObject->getLoginInfo();
    const std::string password = userObject->getPassword();
    userObject->release();
    startSessionAfterLogin(import, record, password);
    presenter->dismissDialog(dialog);
    // Cleared only if the field still names this dialog; callbacks during the session start or the
    // dismissal may have changed it.
    if (shownDialog_ == dialog) {
        shownDialog_ = AccountPresenter::kNoDialog;
    }
}

void DialogLoginHandler::onDialogWillShow(AccountPresenter::DialogId /*dialog*/) {
    if (delegate_ != nullptr) {
        delegate_->onDialogLoginWillShow(this);
    }
}

void DialogLoginHandler::onDialogDismiss(AccountPresenter::DialogId dialog) {
    if (dialog == shownDialog_) {
        shownDialog_ = AccountPresenter::kNoDialog;
    }
    if (delegate_ != nullptr) {
        delegate_->onDialogLoginDismiss(this);
    }
}

void DialogLoginHandler::onSynchronizerStarted(UserDataSynchronizer* /*synchronizer*/) {
    AccountPresenter::shared()->setLoadingMessage(AccountPresenter::kUpdatingText);
}

void DialogLoginHandler::onSynchronizerFinished(UserDataSynchronizer* /*synchronizer*/) {
    endFlow();
}

// LoginHandler passes null here when no session could be started or the session has changed, so
// the parameter must not be dereferenced.
void DialogLoginHandler::onSynchronizerError(UserDataSynchronizer* /*synchronizer*/) {
    endFlow();
}

void DialogLoginHandler::endFlow() {
    AccountPresenter::shared()->hideLoading();
    if (delegate_ != nullptr) {
        delegate_->onDialogLoginFinished(this, true);
    }
}

void DialogLoginHandler::dismissShownDialog() {
    if (shownDialog_ != AccountPresenter::kNoDialog) {
        const AccountPresenter::DialogId dialog = shownDialog_;
        // Cleared before the dismissal, so that an onDialogDismiss arriving from inside the call
        // finds no dialog recorded.
        shownDialog_ = AccountPresenter::kNoDialog;
        AccountPresenter::shared()->dismissDialog(dialog);
    }
}
