/*
 * Shows the account dialogs and keeps, under the id it hands out, each dialog with its login
 * handler and optional user object. The methods that show a dialog build it and pass it to open,
 * which tracks it and then presents it. The dialogs call back with their own pointer; idOf turns
 * that into the id, and the entry's handler gets the answer under it. An entry ends in
 * dismissDialog, in onDialogDismiss or in the sweep that track makes before it adds another.
 */
#include "account/AccountDialogsPresenter.h"

#include "account/DialogLoginHandler.h"
#include "account/LoginDialog.h"
#include "account/LoginInfoContainer.h"
#include "account/NoSessionDialog.h"
#include "account/UserSelectDialog.h"
#include "app/LoadingLayer.h"
#include "i18n/Localization.h"
#include "storage/UsersDAO.h"
#include "ui/MessageDialog.h"
#include "ui/NoConnectionDialog.h"
#include "ui/YesNoDialog.h"

namespace {

std::string localized(const std::string& text) {
    return Localization::getInstance()->getLocalizedText(text);
}

}  // namespace

// Dialogs are handed this object as a raw delegate pointer, so it is a static that lives until the
// process exits.
AccountDialogsPresenter* AccountDialogsPresenter::sharedInstance() {
    static AccountDialogsPresenter presenter;
    return &presenter;
}

AccountDialogsPresenter* AccountDialogsPresenter::install() {
    AccountPresenter::setShared(sharedInstance());
    return sharedInstance();
}

AccountPresenter::DialogId AccountDialogsPresenter::open(Dialog* dialog, eng::GraphNode* parent,
                                                         DialogDelegate* delegate,
                                                         DialogLoginHandler* handler,
                                                         eng::Counted* userObject) {
    if (dialog == nullptr) {
        return kNoDialog;
    }
    // Tracking must come before showing: onDialogWillShow finds its handler through the entry, and
    // without one the handler would not hear of the dialog.
    const DialogId id = track(dialog, handler, userObject);
    // A null delegate is not passed on, so it cannot overwrite one that the dialog was created
    // with.
    if (delegate != nullptr) {
        dialog->setDelegate(delegate);
    }
    present(dialog, parent);
    return id;
}

void AccountDialogsPresenter::present(Dialog* dialog, eng::GraphNode* parent) {
    if (parent != nullptr) {
        dialog->show(parent);
    } else {
        dialog->show();
    }
}

AccountPresenter::DialogId AccountDialogsPresenter::track(Dialog* dialog, DialogLoginHandler* handler,
                                                          eng::Counted* userObject) {
    // Dialogs that closed without telling us (messages answer their own delegates) are let go here.
    for (auto it = _shown.begin(); it != _shown.end();) {
        // The sweep runs before the new dialog is added, since that one is not shown yet and could
        // be taken for a closed one. An entry goes only when its dialog has no parent and is not
        // shown either.
        if (it->second.dialog->parent() == nullptr && !it->second.dialog->isShown()) {
            // erase gives the next valid position; advancing the erased iterator would be
            // undefined.
            it = _shown.erase(it);
        } else {
            ++it;
        }
    }
    // Counting starts from kNoDialog, which is 0, so the first id is 1 and no entry is ever stored
    // under kNoDialog. Ids of closed dialogs are not handed out again.
    const DialogId id = ++_lastId;
    Shown& shown = _shown[id];
    shown.dialog = dialog;
    shown.handler = handler;
    shown.userObject = userObject;
    return id;
}

AccountPresenter::DialogId AccountDialogsPresenter::idOf(const Dialog* dialog) const {
    for (const auto& entry : _shown) {
        const Dialog* shown = entry.second.dialog.get();
        if (shown == dialog) {
            return entry.first;
        }
        // A login dialog opened from the user selection answers for the selection.
        if (const auto* select = dynamic_cast<const UserSelectDialog*>(shown)) {
            // So the handler given for the selection also receives the login's submit, under the
            // selection's id.
            if (select->getLoginDialog() == dialog) {
                return entry.first;
            }
        }
    }
    // No entry has this id, so callers can pass the result straight to find and treat an unknown
    // dialog like a missing entry.
    return kNoDialog;
}

// The pointer is borrowed: the entry holds the reference, so a caller that keeps the dialog beyond
// the entry's life needs its own.
Dialog* AccountDialogsPresenter::dialogFor(DialogId id) const {
    auto it = _shown.find(id);
    return it == _shown.end() ? nullptr : it->second.dialog.get();
}

AccountPresenter::DialogId AccountDialogsPresenter::showNoConnectionDialog(eng::GraphNode* parent,
                                                                           DialogDelegate* delegate) {
    NoConnectionDialog* dialog = NoConnectionDialog::create();
    return open(dialog, parent, delegate, nullptr);
}

AccountPresenter::DialogId AccountDialogsPresenter::showNoSessionDialog(eng::GraphNode* parent,
                                                                        DialogDelegate* delegate) {
    NoSessionDialog* dialog = NoSessionDialog::create();
    return open(dialog, parent, delegate, nullptr);
}

AccountPresenter::DialogId AccountDialogsPresenter::showMessageDialog(eng::GraphNode* parent, int type,
                                                                      const std::string& text,
                                                                      DialogDelegate* delegate) {
    MessageDialog* dialog = MessageDialog::create(localized(text), type);
    return open(dialog, parent, delegate, nullptr);
}

AccountPresenter::DialogId AccountDialogsPresenter::showUserSelectionDialog(
    eng::GraphNode* parent, const std::vector<std::string>& users, DialogLoginHandler* handler) {
    std::vector<UserDAO> records;
    UsersDAO dao;
    // The records keep the order of the given names, one lookup for each.
    for (const std::string& name : users) {
        records.push_back(dao.getUser(name));
    }
    UserSelectDialog* dialog = UserSelectDialog::create(this, records);
    return open(dialog, parent, static_cast<DialogDelegate*>(this), handler);
}

AccountPresenter::DialogId AccountDialogsPresenter::showLoginDialog(eng::GraphNode* parent,
                                                                    DialogLoginHandler* handler) {
    LoginDialog* dialog = LoginDialog::create(this);
    return open(dialog, parent, static_cast<DialogDelegate*>(this), handler);
}

AccountPresenter::DialogId AccountDialogsPresenter::showImportAnonymousDialog(eng::GraphNode* parent,
                                                                              LoginInfoContainer* userObject,
                                                                              DialogLoginHandler* handler) {
    YesNoDialog* dialog = YesNoDialog::create(this);
    // The presenter was already given to create, hence the null delegate. The container is held by
    // the entry until the question is answered or closed.
    return open(dialog, parent, nullptr, handler, userObject);
}

void AccountDialogsPresenter::dismissDialog(DialogId id) {
    auto it = _shown.find(id);
    if (it == _shown.end()) {
        return;
    }
    // Dialogs opened above it are its children and go with it.
    eng::Ptr<Dialog> dialog = it->second.dialog;
    // Erased before dismissing, so that an onDialogDismiss arriving from the dismissal finds no
    // entry and the handler is not told of a closing requested through this method. The local
    // pointer keeps the dialog alive meanwhile.
    _shown.erase(it);
    dialog->dismiss(true);
}

void AccountDialogsPresenter::showLoading(const std::string& message) {
    LoadingLayer::show(true, localized(message));
}

void AccountDialogsPresenter::setLoadingMessage(const std::string& message) {
    LoadingLayer::setLoadingMessage(localized(message));
}

void AccountDialogsPresenter::hideLoading() {
    LoadingLayer::dismiss(true);
}

bool AccountDialogsPresenter::onLoginDialogSelectedSubmit(LoginDialog* dialog, const std::string& username,
                                                          const std::string& password) {
    const DialogId id = idOf(dialog);
    auto it = _shown.find(id);
    if (it != _shown.end() && it->second.handler != nullptr) {
        // The handler dismisses its dialogs itself once the login has succeeded.
        it->second.handler->onLoginDialogSelectedSubmit(id, username, password);
    }
    return false;
}

void AccountDialogsPresenter::onDialogWillShow(Dialog* dialog) {
    const DialogId id = idOf(dialog);
    auto it = _shown.find(id);
    if (it != _shown.end() && it->second.handler != nullptr) {
        it->second.handler->onDialogWillShow(id);
    }
}

void AccountDialogsPresenter::onDialogDismiss(Dialog* dialog) {
    const DialogId id = idOf(dialog);
    auto it = _shown.find(id);
    // idOf also answers for a login dialog opened from the selection. Closing that one must not
    // end the selection's entry, so the dialog itself has to match.
    if (it == _shown.end() || it->second.dialog.get() != dialog) {
        return;
    }
    DialogLoginHandler* handler = it->second.handler;
    // The handler was copied out first because erasing destroys the entry. With the entry gone,
    // the handler is free to open or dismiss other dialogs from its callback.
    _shown.erase(it);
    if (handler != nullptr) {
        handler->onDialogDismiss(id);
    }
}

bool AccountDialogsPresenter::onYesNoDialogClickYes(YesNoDialog* dialog) {
    const DialogId id = idOf(dialog);
    auto it = _shown.find(id);
    if (it == _shown.end() || it->second.handler == nullptr) {
        // With nobody to ask, the answer is true; otherwise the handler decides the return value.
        return true;
    }
    // Holds the container for the length of the call, even if the handler dismisses the dialog and
    // so erases the entry. The downcast below holds because only showImportAnonymousDialog stores
    // a user object, and it takes a LoginInfoContainer.
    eng::Ptr<eng::Counted> container = it->second.userObject;
    return it->second.handler->onImportAnonymousDialogClickYes(
        id, static_cast<LoginInfoContainer*>(container.get()));
}

bool AccountDialogsPresenter::onYesNoDialogClickNo(YesNoDialog* dialog) {
    const DialogId id = idOf(dialog);
    auto it = _shown.find(id);
    if (it == _shown.end() || it->second.handler == nullptr) {
        return true;
    }
    // As for yes, this reference outlives an entry erased during the call.
    eng::Ptr<eng::Counted> container = it->second.userObject;
    return it->second.handler->onImportAnonymousDialogClickNo(
        id, static_cast<LoginInfoContainer*>(container.get()));
}

std::string AccountDialogsPresenter::yesNoDialogMessageString(YesNoDialog* /*dialog*/) {
    return localized(kImportQuestionText);
}

std::string AccountDialogsPresenter::yesNoDialogYesString(YesNoDialog* /*dialog*/) {
    return localized(kYesText);
}

std::string AccountDialogsPresenter::yesNoDialogNoString(YesNoDialog* /*dialog*/) {
    return localized(kNoText);
}
