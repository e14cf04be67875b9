/*
 * Extends the message dialog with a Continue button and the touch handling it needs. init() builds
 * the button, puts it in a bar at the bottom of the panel and refits the text above it. The touch
 * handlers offer a new touch to the bar first and, once the bar takes it, send the rest of that
 * touch there. A tap ends in onContinue(), which lets the delegate decide whether the dialog
 * closes.
 */
#include "economy/catalog/InsufficientGemsDialog.h"

#include "i18n/CommonTexts.h"
#include "i18n/Localization.h"
#include "ui/UIUtils.h"

InsufficientGemsDialog* InsufficientGemsDialog::create() {
    return eng::make<InsufficientGemsDialog>();
}

bool InsufficientGemsDialog::init() {
    if (!MessageDialog::init(Localization::getInstance()->getLocalizedText(
                                 "Debes conseguir más gemas. ¡Juega y disfruta de la App para conseguirlas!"),
                             kMessageDialogHorizontal1)) {
        return false;
    }
    const std::string text = CommonTexts::continue_();
    continue_ = UIUtils::genericButton(0, 0, UIUtils::labelTTF2(text, 0, 40.f, 6, 1.f),
                                       UIUtils::labelTTF2(text, 0, 40.f, 6, 1.f));
    menu_ = eng::ButtonBar::create();
    if (!continue_ || !menu_) {
        return true;  // the close button still ends the dialog
    }
    // The dialog holds the button, so a counted pointer here would form a cycle; a plain this does
    // not.
    continue_->setAction([this](eng::BarItem*) { onContinue(); });
    continue_->setAnchor(eng::P2(0.f, 0.f));
    continue_->setPosition(0.f, 0.f);
    menu_->addItem(continue_.get());
    // With the bar as wide as the button, the anchor at half its width centres the button on the
    // position set below.
    menu_->setContentSize(continue_->contentSize());
    menu_->setAnchor(eng::P2(0.5f, 0.f));
    eng::GraphNode* panel = background();
    if (panel != nullptr) {
        menu_->setPosition(panel->contentSize().w * 0.5f, 50.f);
        panel->addChild(menu_.get(), 1);
        if (eng::TextNode* message = label()) {
            // The text sits in the part of the panel above the button, clear of the close button.
            const float buttonTop = 50.f + continue_->contentSize().h;
            // For a panel 500 high and a button 80 high, buttonTop is 130 and room is 280. The
            // text is then placed at 130 + 20 + 140 = 290, the middle of a band from 150 to 430.
            const float room = panel->contentSize().h - buttonTop - 90.f;
            UIUtils::scaleLabelToFit(message, eng::Sz(panel->contentSize().w * 0.7f, room));
            message->setPosition(panel->contentSize().w * 0.5f, buttonTop + 20.f + room * 0.5f);
        }
    } else {
        // Without a panel the bar goes on the content layer, centred at a fifth of its height, and
        // the text is not refitted.
        menu_->setPosition(contentSize().w * 0.5f, contentSize().h * 0.2f);
        contentLayer()->addChild(menu_.get(), 1);
    }
    return true;
}

void InsufficientGemsDialog::setDelegate(InsufficientGemsDialogDelegate* delegate) {
    delegate_ = WatchedPtr<InsufficientGemsDialogDelegate>(
        delegate, delegate != nullptr ? delegate->insufficientGemsDelegateLiveness() : nullptr);
}

void InsufficientGemsDialog::onContinue() {
    InsufficientGemsDialogDelegate* delegate = delegate_.get();
    // Only a live delegate that returns false keeps the dialog open; without one the button
    // dismisses it.
    if (delegate != nullptr && !delegate->onInsufficientGemsDialogSelectContinue(this)) {
        return;
    }
    dismiss(true);
}

bool InsufficientGemsDialog::onDialogTouchBegan(eng::Pointer* touch, eng::PointerEvent* event) {
    // A touch the bar takes never reaches the base class, so its later moves must not go there
    // either; menuTracking_ sees to that.
    if (menu_ && menu_->pointerBegan(touch, event)) {
        menuTracking_ = true;
        return true;
    }
    return MessageDialog::onDialogTouchBegan(touch, event);
}

void InsufficientGemsDialog::onDialogTouchMoved(eng::Pointer* touch, eng::PointerEvent* event) {
    if (menuTracking_) {
        menu_->pointerMoved(touch, event);
        return;
    }
    MessageDialog::onDialogTouchMoved(touch, event);
}

void InsufficientGemsDialog::onDialogTouchEnded(eng::Pointer* touch, eng::PointerEvent* event) {
    if (menuTracking_) {
        menuTracking_ = false;
        // The button's action may dismiss the dialog and drop its last reference, so this one
        // keeps it and menu_ alive until pointerEnded() returns.
        eng::Ptr<InsufficientGemsDialog> keep(this);
        menu_->pointerEnded(touch, event);
        return;
    }
    MessageDialog::onDialogTouchEnded(touch, event);
}

void InsufficientGemsDialog::onDialogTouchCancelled(eng::Pointer* touch, eng::PointerEvent* event) {
    if (menuTracking_) {
        menuTracking_ = false;
        menu_->pointerCancelled(touch, event);
        return;
    }
    MessageDialog::onDialogTouchCancelled(touch, event);
}
