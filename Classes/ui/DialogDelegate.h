#pragma once

#include "ui/Liveness.h"

class Dialog;

// Hears a dialog being shown and dismissed. A dialog reaches its delegate only while the delegate exists.
class DialogDelegate {
public:
    virtual ~DialogDelegate() = default;
    virtual void onDialogWillShow(Dialog* /*dialog*/) {}
    virtual void onDialogDismiss(Dialog* /*dialog*/) {}

    const Liveness* dialogDelegateLiveness() const { return &_liveness; }

private:
    Liveness _liveness;
};
