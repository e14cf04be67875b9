#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ptr.h"
#include "ui/Dialog.h"
#include "ui/DialogDelegate.h"

namespace eng {
class StrokeTextNode;
class SwitchBarItem;
}  // namespace eng
class AppSettings;
class MessageDialog;
class ParentalControlDialogDelegate;

// The parental gate: "pick the yellow one", "pick number two" over three icons, a question a young
// child cannot read. Each gate picks its kind and its right answer afresh when it is made, so repeating
// a gate teaches nothing. A wrong pick shows a failure message; closing it tells the delegate, and
// nothing behind the gate opens. The gate has no close button and ignores the back key.
//
// The check box under the question lets a parent switch the gate off from then on (the app setting of
// the parental control); it is written only when the right icon is picked.
class ParentalControlDialog : public Dialog, public DialogDelegate {
public:
    enum ControlType { kControlTypeRandom = -1, kControlTypeColor = 0, kControlTypeNumber = 1 };
    static constexpr int kChoices = 3;
    static constexpr const char* kDocument = "levels/store_test_dialog.plhs";
    static constexpr const char* kSpriteDocument = "store_test_dialog.pshs";
    static constexpr const char* kSheet = "items";
    static constexpr const char* kWrongText = "Oops, no pasaste la prueba.";
    static constexpr const char* kHideText = "Ocultar control parental";

    // `kind` kControlTypeRandom lets the gate choose. None when the document cannot be built.
    static ParentalControlDialog* create(int kind, ParentalControlDialogDelegate* delegate);
    ParentalControlDialog(int kind, ParentalControlDialogDelegate* delegate);
    ~ParentalControlDialog() override;
    bool init() override;

    // Whether the app setting asks for the gate (read as a number: anything but 0).
    static bool mustShowParentalControl();
    // Where gates take their random numbers (non-negative ints). By default a generator seeded from the
    // system's entropy once per process, so that no two launches ask the same first question; the
    // engine's own numbers repeat from launch to launch. Tests and scripted runs give a sequence of
    // their own; null restores the default. Drawing thread only.
    static void setRandomSource(std::function<int()> source);

    void showHideParentalControlCheckbox(bool shown);
    void onIconSelected(eng::Counted* sender);
    // The toggle changes its own state; the choice is read when the right icon is picked.
    void onHideSelected(eng::Counted* sender);
    // The failure message was closed.
    void onDialogDismiss(Dialog* dialog) override;

    // Not owned; the owner clears it before it goes.
    void setGateDelegate(ParentalControlDialogDelegate* delegate) { delegate_ = delegate; }

    ControlType kind() const { return kind_; }
    int rightAnswer() const { return rightAnswer_; }
    // The name of an icon's colour or number, localized, by index 0..2; "" out of range.
    std::string answerName(int index) const;
    eng::StrokeTextNode* questionLabel() const { return question_.get(); }
    eng::GraphNode* hideBox() const { return hideBox_.get(); }
    eng::SwitchBarItem* checkbox() const { return checkbox_.get(); }
    MessageDialog* failureMessage() const { return failure_.get(); }
    // The icon items by index (their tags).
    const std::vector<eng::Ptr<eng::BarItem>>& icons() const { return icons_; }

private:
    void placeIcons();
    void placeQuestion();
    void placeHideBox();

    ControlType kind_;
    int rightAnswer_;
    std::vector<std::string> colors_;
    std::vector<std::string> numbers_;
    std::vector<eng::Ptr<eng::BarItem>> icons_;
    eng::Ptr<eng::StrokeTextNode> question_;
    eng::Ptr<eng::GraphNode> hideBox_;
    eng::Ptr<eng::SwitchBarItem> checkbox_;
    eng::Ptr<MessageDialog> failure_;
    std::unique_ptr<AppSettings> settings_;
    ParentalControlDialogDelegate* delegate_;
};
