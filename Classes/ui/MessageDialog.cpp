/*
 * Builds a dialog with a message centred on a background panel. The type picks the panel sprite,
 * whose size then sets the text width and the place of the close button. Without a sprite the
 * message is centred in the window instead.
 */
#include "ui/MessageDialog.h"

#include <cmath>

#include "engine/Stage.h"
#include "ui/UIUtils.h"

MessageDialog* MessageDialog::create(const std::string& text, int type) {
    return eng::make<MessageDialog>(text, type);
}

MessageDialog::MessageDialog() {
    // Set in the constructor so that it already holds when Dialog::init runs.
    _closable = true;
}

std::string MessageDialog::backgroundName(int type) {
    switch (type) {
        case kMessageDialogHorizontal2:
            return "pop-up_horizontal_2";
        case kMessageDialogHorizontal1:
            return "pop-up_horizontal_1";
        case kMessageDialogVertical2:
            return "pop-up_vertical_2";
        case kMessageDialogVertical1:
            return "pop-up_vertical_1";
        default:
            return "";
    }
}

bool MessageDialog::init(const std::string& text, int type) {
    if (!Dialog::init()) {
        return false;
    }
    _text = text;
    const eng::Sz window = eng::Stage::instance()->windowSize();
    const eng::P2 centre(window.w * 0.5f, window.h * 0.5f);
    const std::string name = backgroundName(type);
    if (!name.empty()) {
        _background = old::LHSprite::spriteWithName(name, "popups", "ui.pshs");
    }
    // Stays empty without a background; the label then gets no box and the close button is placed
    // from the window's centre.
    eng::Sz panel;
    if (_background) {
        _background->setAnchor(eng::P2(0.5f, 0.5f));
        _background->setPosition(centre);
        contentLayer()->addChild(_background.get());
        panel = _background->contentSize();
    }
    _label = UIUtils::labelTTF2(text, 0, 60.f, 2, 1.f);
    if (_label) {
        _label->setAlign(eng::HAlign::Center, eng::VAlign::Center);
        if (panel.w > 0.f) {
            // Text gets 80% of the panel's width: 400 on a 500 wide panel.
            _label->setBox(eng::Sz(panel.w * 0.8f, 0.f));
        }
        _label->setAnchor(eng::P2(0.5f, 0.5f));
        if (_background) {
            // As a child of the background, the label is placed in the panel's coordinates, not
            // the window's.
            _label->setPosition(panel.w * 0.5f, panel.h * 0.5f);
            _background->addChild(_label.get(), 1);
        } else {
            _label->setPosition(centre);
            contentLayer()->addChild(_label.get(), 1);
        }
    }
    if (eng::ImageBarItem* close = closeButton()) {
        close->setPosition(std::trunc(centre.x + panel.w * 0.5f), std::trunc(centre.y + panel.h * 0.5f));
        // An anchor above 1 pulls the button inside the corner: one 50 by 50 ends 10 left of the
        // panel's right edge and 15 below its top.
        close->setAnchor(eng::P2(1.2f, 1.3f));
        close->setZ(1);
    }
    return true;
}

void MessageDialog::onOkSelected(eng::Counted*) {
    dismiss(true);
}
