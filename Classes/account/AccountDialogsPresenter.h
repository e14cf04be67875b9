#pragma once

#include <map>
#include <string>
#include <vector>

#include "account/AccountPresenter.h"
#include "account/UserSelectDialogDelegate.h"
#include "engine/Counted.h"
#include "engine/Ptr.h"
#include "ui/DialogDelegate.h"
#include "ui/YesNoDialogDelegate.h"

class Dialog;

// Shows what the account code asks for with the app's dialogs: messages, the login and user-selection
// dialogs, the question about anonymous data and the loading indicator, and hands the dialogs' answers
// back to the login handler that asked.
class AccountDialogsPresenter : public AccountPresenter,
                                public UserSelectDialogDelegate,
                                public DialogDelegate,
                                public YesNoDialogDelegate {
public:
    // Makes the shared presenter this process-wide one.
    static AccountDialogsPresenter* install();
    static AccountDialogsPresenter* sharedInstance();

    DialogId showNoConnectionDialog(eng::GraphNode* parent, DialogDelegate* delegate) override;
    DialogId showNoSessionDialog(eng::GraphNode* parent, DialogDelegate* delegate) override;
    DialogId showMessageDialog(eng::GraphNode* parent, int type, const std::string& text,
                               DialogDelegate* delegate) override;
    DialogId showUserSelectionDialog(eng::GraphNode* parent, const std::vector<std::string>& users,
                                     DialogLoginHandler* handler) override;
    DialogId showLoginDialog(eng::GraphNode* parent, DialogLoginHandler* handler) override;
    DialogId showImportAnonymousDialog(eng::GraphNode* parent, LoginInfoContainer* userObject,
                                       DialogLoginHandler* handler) override;
    void dismissDialog(DialogId dialog) override;
    void showLoading(const std::string& message) override;
    void setLoadingMessage(const std::string& message) override;
    void hideLoading() override;

    bool onLoginDialogSelectedSubmit(LoginDialog* dialog, const std::string& username,
                                     const std::string& password) override;
    void onDialogWillShow(Dialog* dialog) override;
    void onDialogDismiss(Dialog* dialog) override;
    bool onYesNoDialogClickYes(YesNoDialog* dialog) override;
    bool onYesNoDialogClickNo(YesNoDialog* dialog) override;
    std::string yesNoDialogMessageString(YesNoDialog* dialog) override;
    std::string yesNoDialogYesString(YesNoDialog* dialog) override;
    std::string yesNoDialogNoString(YesNoDialog* dialog) override;

    // The dialog shown under an id, while it is up.
    Dialog* dialogFor(DialogId id) const;

private:
    struct Shown {
        eng::Ptr<Dialog> dialog;
        DialogLoginHandler* handler = nullptr;
        eng::Ptr<eng::Counted> userObject;
    };

    DialogId track(Dialog* dialog, DialogLoginHandler* handler, eng::Counted* userObject = nullptr);
    DialogId idOf(const Dialog* dialog) const;
    void present(Dialog* dialog, eng::GraphNode* parent);
    // Tracks a made dialog, gives it its delegate (when one is given) and shows it; kNoDialog when the
    // dialog could not be made.
    DialogId open(Dialog* dialog, eng::GraphNode* parent, DialogDelegate* delegate,
                  DialogLoginHandler* handler, eng::Counted* userObject = nullptr);

    std::map<DialogId, Shown> _shown;
    DialogId _lastId = kNoDialog;
};
