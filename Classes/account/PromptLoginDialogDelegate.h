#pragma once

class PromptLoginDialog;

// Hears the two buttons of the prompt to log in; each answers whether the prompt closes.
class PromptLoginDialogDelegate {
public:
    virtual ~PromptLoginDialogDelegate() = default;
    virtual bool onPromptLoginDialogClickLogin(PromptLoginDialog* dialog) = 0;
    virtual bool onPromptLoginDialogClickDismiss(PromptLoginDialog* /*dialog*/) { return true; }
};
