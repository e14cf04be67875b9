#pragma once

class DialogLoginHandler;

// Hears how a login through the dialogs goes.
class DialogLoginHandlerDelegate {
public:
    virtual ~DialogLoginHandlerDelegate() = default;
    virtual void onDialogLoginStarted(DialogLoginHandler* /*handler*/) {}
    virtual void onDialogLoginFinished(DialogLoginHandler* /*handler*/, bool /*success*/) {}
    virtual void onDialogLoginWillShow(DialogLoginHandler* /*handler*/) {}
    virtual void onDialogLoginDismiss(DialogLoginHandler* /*handler*/) {}
};
