#pragma once

#include <string>

#include "ui/Liveness.h"

class YesNoDialog;

// Answers and texts of a yes/no dialog. The click operations answer false to keep the dialog open.
class YesNoDialogDelegate {
public:
    virtual ~YesNoDialogDelegate() = default;
    virtual bool onYesNoDialogClickYes(YesNoDialog* dialog) = 0;
    virtual bool onYesNoDialogClickNo(YesNoDialog* dialog) = 0;
    virtual std::string yesNoDialogMessageString(YesNoDialog* dialog) = 0;
    // Empty: the localized "Sí" / "No".
    virtual std::string yesNoDialogYesString(YesNoDialog* /*dialog*/) { return ""; }
    virtual std::string yesNoDialogNoString(YesNoDialog* /*dialog*/) { return ""; }

    const Liveness* yesNoDelegateLiveness() const { return &_liveness; }

private:
    Liveness _liveness;
};
