#pragma once

#include <string>

#include "engine/Ptr.h"
#include "engine/render/TextNode.h"
#include "scenekit/LHSprite.h"
#include "ui/Dialog.h"

// Background of a message dialog: sprites of the sheet "popups" of "ui.pshs".
enum MessageDialogType {
    kMessageDialogHorizontal2 = 0,  // "pop-up_horizontal_2"
    kMessageDialogHorizontal1 = 1,  // "pop-up_horizontal_1"
    kMessageDialogVertical2 = 2,    // "pop-up_vertical_2"
    kMessageDialogVertical1 = 3,    // "pop-up_vertical_1"
};

// A closable dialog showing one message on a background panel, with the close button at the panel's
// top-right corner.
class MessageDialog : public Dialog {
public:
    static MessageDialog* create(const std::string& text, int type);
    MessageDialog();
    bool init(const std::string& text, int type);
    using Dialog::init;

    // The background sprite name of a type; "" for any other value.
    static std::string backgroundName(int type);

    void onOkSelected(eng::Counted* sender);

    const std::string& text() const { return _text; }
    old::LHSprite* background() const { return _background.get(); }
    eng::TextNode* label() const { return _label.get(); }

private:
    std::string _text;
    eng::Ptr<old::LHSprite> _background;
    eng::Ptr<eng::TextNode> _label;
};
