/*
 * Lets a listener decide whether Continue closes the dialog, which it does by default, and
 * supplies the liveness the dialog watches it by.
 */
#pragma once

#include "ui/Liveness.h"

class InsufficientGemsDialog;

class InsufficientGemsDialogDelegate {
public:
    virtual ~InsufficientGemsDialogDelegate() = default;
    // Whether the dialog closes.
    virtual bool onInsufficientGemsDialogSelectContinue(InsufficientGemsDialog* /*dialog*/) { return true; }

    const Liveness* insufficientGemsDelegateLiveness() const { return &liveness_; }

private:
    Liveness liveness_;
};
