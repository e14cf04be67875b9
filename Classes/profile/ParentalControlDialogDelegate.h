#pragma once

class ParentalControlDialog;

// Hears how a parental gate went. Each answer true lets the gate close itself (animated); false leaves
// it up for the delegate to dismiss.
class ParentalControlDialogDelegate {
public:
    virtual ~ParentalControlDialogDelegate() = default;
    // The right icon was chosen; the hide choice is already written to the settings.
    virtual bool onParentalControlSuccess(ParentalControlDialog* gate) = 0;
    // A wrong icon was chosen and its failure message has just been closed.
    virtual bool onParentalControlWrong(ParentalControlDialog* gate) = 0;
};
