/*
 * Puts both forms of the login dialog behind one class: the create overload with a username makes
 * the known-user form, the other the new-user form. The chosen type and name stay fixed after
 * init, and the handlers read them together with the boxes.
 */
#pragma once

#include <string>

#include "engine/Ptr.h"
#include "events/EventsNotifierSubscriber.h"
#include "ui/Dialog.h"

namespace eng {
class InputBox;
class ButtonBar;
}  // namespace eng
class LoginDialogDelegate;

// The login dialog: the password (and, for a new user, the username) with the start-session button, the
// forgotten-password link, and either the parents' page (known user) or the invitation to create an
// account (new user). A registration finished outside fills the boxes in.
class LoginDialog : public Dialog, public EventsNotifierSubscriber {
public:
    enum LoginDialogType { kLoginDialogTypeNewUser = 0, kLoginDialogTypeKnownUser = 1 };

    static constexpr const char* kNewUserDocument = "levels/user_register.plhs";
    static constexpr const char* kKnownUserDocument = "levels/user_login.plhs";
    static constexpr const char* kMissingDataText = "Oops, necesitas completar los datos.";
    // These three numbers are identifiers for URLsManager::getURL, not addresses, and must match
    // its numbering.
    static constexpr int kRegisterURL = 9;
    static constexpr int kChangePasswordURL = 7;
    static constexpr int kParentsURL = 8;

    static LoginDialog* create(LoginDialogDelegate* delegate);
    static LoginDialog* create(LoginDialogDelegate* delegate, const std::string& username);
    ~LoginDialog() override;
    bool init(LoginDialogDelegate* delegate, const std::string& username, LoginDialogType type);
    using Dialog::init;

    bool canDismiss() override { return true; }

    void onSelectSubmit();
    void onSelectCreate();
    void onSelectForgotPass();
    void onSelectParents();
    void onEventDidFinishExternalRegistration(const std::string& username,
                                              const std::string& password) override;

    LoginDialogType getType() const { return _type; }
    const std::string& getUsername() const { return _username; }
    eng::InputBox* getUsernameBox() const { return _usernameBox.get(); }
    eng::InputBox* getPasswordBox() const { return _passwordBox.get(); }
    // Takes the login delegate; the using-declaration below keeps the base class's setter visible,
    // which this name would otherwise hide.
    void setDelegate(LoginDialogDelegate* delegate) { _loginDelegate = delegate; }
    using Dialog::setDelegate;

private:
    eng::GraphNode* place(const std::string& placeholder, eng::GraphNode* node,
                          const eng::P2* anchor = nullptr, unsigned options = 0);
    eng::ButtonBar* menuFor(eng::BarItem* item, void (LoginDialog::*action)());
    void showWebViewScene(int urlId);

    // Not owned: it must outlive the dialog or be reset through setDelegate. With null, a valid
    // submission has no effect.
    LoginDialogDelegate* _loginDelegate = nullptr;
    // Empty for a new user; otherwise it is submitted in place of any typed name.
    std::string _username;
    LoginDialogType _type = kLoginDialogTypeNewUser;
    // Stays null for a known user, so code using it has to check.
    eng::Ptr<eng::InputBox> _usernameBox;
    eng::Ptr<eng::InputBox> _passwordBox;
    bool _subscribed = false;
};
