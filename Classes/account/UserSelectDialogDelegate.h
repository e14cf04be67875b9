#pragma once

#include "account/LoginDialogDelegate.h"

// Hears the logins started from the user selection (the submits of the login dialogs it opens).
class UserSelectDialogDelegate : public LoginDialogDelegate {};
