/*
 * Declares the not-enough-gems message, which adds one button to the base dialog and overrides its
 * touch handlers so that the button can receive touches.
 */
#pragma once

#include "economy/catalog/InsufficientGemsDialogDelegate.h"
#include "engine/Ptr.h"
#include "engine/controls/ButtonBar.h"
#include "engine/controls/ImageBarItem.h"
#include "ui/Liveness.h"
#include "ui/MessageDialog.h"

// Tells the child the price is more than the gems they have, with one "Continue" button under the text.
class InsufficientGemsDialog : public MessageDialog {
public:
    static constexpr const char* kMessage =
        "Debes conseguir más gemas. ¡Juega y disfruta de la App para conseguirlas!";

    static InsufficientGemsDialog* create();
    bool init() override;
    // Null is accepted and leaves the dialog without a delegate.
    void setDelegate(InsufficientGemsDialogDelegate* delegate);

    eng::ImageBarItem* continueButton() const { return continue_.get(); }
    // Runs when the button is activated; the delegate is asked first and may keep the dialog open.
    void onContinue();

    bool onDialogTouchBegan(eng::Pointer* touch, eng::PointerEvent* event) override;
    void onDialogTouchMoved(eng::Pointer* touch, eng::PointerEvent* event) override;
    void onDialogTouchEnded(eng::Pointer* touch, eng::PointerEvent* event) override;
    void onDialogTouchCancelled(eng::Pointer* touch, eng::PointerEvent* event) override;

private:
    WatchedPtr<InsufficientGemsDialogDelegate> delegate_;
    eng::Ptr<eng::ButtonBar> menu_;
    // Null until init() has made it, so continueButton() can return null.
    eng::Ptr<eng::ImageBarItem> continue_;
    // True from the moment the bar takes a touch until that touch ends or is cancelled.
    bool menuTracking_ = false;
};
