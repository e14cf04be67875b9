#pragma once

#include <string>

#include "ui/YesNoDialog.h"
#include "ui/YesNoDialogDelegate.h"

class PromptLoginDialogDelegate;

// Offers the log-in where a feature needs a logged-in user: the no-session text with "Iniciar sesión"
// and "Continuar". The delegate is not owned.
class PromptLoginDialog : public YesNoDialog, public YesNoDialogDelegate {
public:
    static PromptLoginDialog* create(PromptLoginDialogDelegate* delegate);
    bool init(PromptLoginDialogDelegate* delegate);
    using YesNoDialog::init;

    bool onYesNoDialogClickYes(YesNoDialog* dialog) override;
    bool onYesNoDialogClickNo(YesNoDialog* dialog) override;
    std::string yesNoDialogMessageString(YesNoDialog* dialog) override;
    std::string yesNoDialogYesString(YesNoDialog* dialog) override;
    std::string yesNoDialogNoString(YesNoDialog* dialog) override;

    void setPromptDelegate(PromptLoginDialogDelegate* delegate) { _promptDelegate = delegate; }

private:
    PromptLoginDialogDelegate* _promptDelegate = nullptr;
};
