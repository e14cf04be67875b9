/*
 * Adapts a general yes/no dialog into a log-in prompt by acting as that dialog's own delegate. The
 * base class asks it for texts and reports clicks, which it passes on to the prompt's delegate,
 * whose boolean answer goes straight back.
 */
#include "account/PromptLoginDialog.h"

#include "account/PromptLoginDialogDelegate.h"
#include "i18n/CommonTexts.h"

PromptLoginDialog* PromptLoginDialog::create(PromptLoginDialogDelegate* delegate) {
    auto* dialog = new PromptLoginDialog();
    // A failed init deletes the object directly, as it is not yet in the autorelease pool.
    if (!dialog->init(delegate)) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool PromptLoginDialog::init(PromptLoginDialogDelegate* delegate) {
    // The texts come from this object, so the delegate is in place before the dialog is built.
    _promptDelegate = delegate;
    return YesNoDialog::init(this);
}

bool PromptLoginDialog::onYesNoDialogClickYes(YesNoDialog* /*dialog*/) {
    // Without a delegate the answer is true, so the prompt still closes.
    return _promptDelegate == nullptr || _promptDelegate->onPromptLoginDialogClickLogin(this);
}

bool PromptLoginDialog::onYesNoDialogClickNo(YesNoDialog* /*dialog*/) {
    return _promptDelegate == nullptr || _promptDelegate->onPromptLoginDialogClickDismiss(this);
}

std::string PromptLoginDialog::yesNoDialogMessageString(YesNoDialog* /*dialog*/) {
    return CommonTexts::noSessionAccessMessage();
}

std::string PromptLoginDialog::yesNoDialogYesString(YesNoDialog* /*dialog*/) {
    return CommonTexts::startSession();
}

std::string PromptLoginDialog::yesNoDialogNoString(YesNoDialog* /*dialog*/) {
    return CommonTexts::continue_();
}
