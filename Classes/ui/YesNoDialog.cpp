/*
 * Builds a panel with a message and two buttons, and lets a delegate decide whether a press closes
 * it. The texts are asked for once, in init, so later changes in the delegate's answers do not
 * reach the labels. A touch is offered to the button bar first; if the bar takes it, _menuTracking
 * sends the rest of that touch there, otherwise it goes to Dialog. A completed press ends in onYes
 * or onNo.
 */
#include "ui/YesNoDialog.h"

#include "engine/Stage.h"
#include "i18n/Localization.h"
#include "ui/UIUtils.h"

YesNoDialog* YesNoDialog::create(YesNoDialogDelegate* delegate) {
    return eng::make<YesNoDialog>(delegate);
}

bool YesNoDialog::init(YesNoDialogDelegate* delegate) {
    if (!Dialog::init()) {
        return false;
    }
    // The pointer is stored together with the delegate's liveness, and each press fetches it anew
    // through get() and tests it for null.
    _yesNoDelegate =
        WatchedPtr<YesNoDialogDelegate>(delegate, delegate ? delegate->yesNoDelegateLiveness() : nullptr);

    _background = old::LHSprite::spriteWithName("pop-up_horizontal_1", "popups", "ui.pshs");
    eng::GraphNode* panel = _background.get();
    if (panel == nullptr) {
        // Without its image the dialog keeps the panel's place so its buttons still work.
        panel = eng::GraphNode::create();
        panel->setContentSize(eng::Sz(720.f, 460.f));
    }
    panel->setAnchor(eng::P2(0.5f, 0.5f));
    panel->setPosition(contentSize().w * 0.5f, contentSize().h * 0.5f);
    contentLayer()->addChild(panel);
    const eng::Sz size = panel->contentSize();

    Localization* l10n = Localization::getInstance();
    std::string yesText, noText, message;
    // The delegate is called while init is still running: the buttons, the menu and the message
    // label of the dialog it receives are still null.
    if (delegate != nullptr) {
        yesText = delegate->yesNoDialogYesString(this);
        noText = delegate->yesNoDialogNoString(this);
        message = delegate->yesNoDialogMessageString(this);
    }
    if (yesText.empty()) {
        yesText = l10n->getLocalizedText("Sí");
    }
    if (noText.empty()) {
        noText = l10n->getLocalizedText("No");
    }

    auto label = [](const std::string& text, int outline) {
        return UIUtils::labelTTF2(text, 0, 40.f, outline, 1.f);
    };
    // label() is called twice per button so that genericButton gets two separate nodes instead of
    // one shared between both arguments.
    _yes = UIUtils::genericButton(0, 0, label(yesText, 6), label(yesText, 6));
    _no = UIUtils::genericButton(0, 2, label(noText, 5), label(noText, 5));
    _menu = eng::ButtonBar::create();
    float menuHeight = 0.f;
    // It is both buttons or none: if either is missing, the bar stays empty and menuHeight stays
    // 0, which centres the message in the whole panel.
    if (_yes && _no) {
        _yes->setAction([this](eng::BarItem*) { onYes(); });
        _no->setAction([this](eng::BarItem*) { onNo(); });
        _yes->setAnchor(eng::P2(0.f, 0.f));
        _no->setAnchor(eng::P2(0.f, 0.f));
        _yes->setPosition(0.f, 0.f);
        _no->setPosition(_yes->contentSize().w + 10.f, 0.f);
        _menu->addItem(_yes.get());
        _menu->addItem(_no.get());
        menuHeight = _yes->contentSize().h;
        // The bar spans both buttons and the gap. With buttons 200 wide, the second starts at 210
        // and the bar is 410 wide, which the centred anchor below relies on.
        _menu->setContentSize(eng::Sz(_no->positionX() + _no->contentSize().w, menuHeight));
    } else {
        _menu->setContentSize(eng::Sz());
    }
    _menu->setAnchor(eng::P2(0.5f, 0.f));
    _menu->setPosition(size.w * 0.5f, 50.f);
    panel->addChild(_menu.get(), 1);

    _message = UIUtils::labelTTF2(message, 0, 50.f, 2, 1.f);
    if (_message) {
        _message->setAlign(eng::HAlign::Center, eng::VAlign::Center);
        // The message wraps at 60 less than the panel on each side, so at 600 in a panel 720 wide.
        _message->setBox(eng::Sz(size.w - 120.f, 0.f));
        _message->setAnchor(eng::P2(0.5f, 0.5f));
        // This is the middle of the space above menuHeight: a panel 460 high with buttons of 100
        // gives 100 + 180 = 280.
        _message->setPosition(size.w * 0.5f, menuHeight + (size.h - menuHeight) * 0.5f);
        panel->addChild(_message.get(), 1);
    }
    return true;
}

bool YesNoDialog::onDialogTouchBegan(eng::Pointer* touch, eng::PointerEvent* event) {
    if (_menu && _menu->pointerBegan(touch, event)) {
        _menuTracking = true;
        return true;
    }
    return Dialog::onDialogTouchBegan(touch, event);
}

void YesNoDialog::onDialogTouchMoved(eng::Pointer* touch, eng::PointerEvent* event) {
    if (_menuTracking) {
        _menu->pointerMoved(touch, event);
        return;
    }
    Dialog::onDialogTouchMoved(touch, event);
}

void YesNoDialog::onDialogTouchEnded(eng::Pointer* touch, eng::PointerEvent* event) {
    if (_menuTracking) {
        _menuTracking = false;
        // Ending the touch can run onYes or onNo and so dismiss the dialog, which may drop its
        // last other reference. This one keeps it alive until the bar has returned.
        eng::Ptr<YesNoDialog> keep(this);
        _menu->pointerEnded(touch, event);
        return;
    }
    Dialog::onDialogTouchEnded(touch, event);
}

void YesNoDialog::onDialogTouchCancelled(eng::Pointer* touch, eng::PointerEvent* event) {
    if (_menuTracking) {
        _menuTracking = false;
        _menu->pointerCancelled(touch, event);
        return;
    }
    Dialog::onDialogTouchCancelled(touch, event);
}

void YesNoDialog::onYes() {
    YesNoDialogDelegate* d = _yesNoDelegate.get();
    // Without a delegate, or once it is gone, the press simply dismisses. The delegate gets its
    // say before the dismissal, while the dialog is still up.
    if (d != nullptr && !d->onYesNoDialogClickYes(this)) {
        return;
    }
    dismiss(true);
}

void YesNoDialog::onNo() {
    YesNoDialogDelegate* d = _yesNoDelegate.get();
    if (d != nullptr && !d->onYesNoDialogClickNo(this)) {
        return;
    }
    dismiss(true);
}
