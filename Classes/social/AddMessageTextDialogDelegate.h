#pragma once

#include <cstdint>

#include "ui/DialogDelegate.h"

class AddMessageTextDialog;

// Hears the phrase picker. It reaches its delegate only while the delegate exists.
class AddMessageTextDialogDelegate : public DialogDelegate {
public:
    // A phrase was chosen; true lets the picker close.
    virtual bool onAddMessageTextDialogFinish(AddMessageTextDialog* dialog, std::int16_t code) = 0;
    // Every dismissal of the picker, after a chosen phrase too.
    virtual void onAddMessageTextDialogCancel(AddMessageTextDialog* dialog) = 0;
};
