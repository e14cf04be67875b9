#pragma once

#include <string>

class LoginDialog;

// Hears the start-session button of a login dialog once both boxes are filled and a connection exists.
class LoginDialogDelegate {
public:
    virtual ~LoginDialogDelegate() = default;
    // Answers whether the dialog should dismiss itself at once.
    virtual bool onLoginDialogSelectedSubmit(LoginDialog* dialog, const std::string& username,
                                             const std::string& password) = 0;
};
