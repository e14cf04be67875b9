#pragma once

#include "engine/Ptr.h"
#include "engine/controls/ButtonBar.h"
#include "engine/controls/ImageBarItem.h"
#include "engine/render/TextNode.h"
#include "scenekit/LHSprite.h"
#include "ui/Dialog.h"
#include "ui/Liveness.h"
#include "ui/YesNoDialogDelegate.h"

// A question with a yes and a no button. Not closable: the back key does not dismiss it. Each button asks
// the delegate, which may keep the dialog open by answering false.
class YesNoDialog : public Dialog {
public:
    static YesNoDialog* create(YesNoDialogDelegate* delegate);
    bool init(YesNoDialogDelegate* delegate);
    using Dialog::init;

    YesNoDialogDelegate* yesNoDelegate() const { return _yesNoDelegate.get(); }

    bool onDialogTouchBegan(eng::Pointer* touch, eng::PointerEvent* event) override;
    void onDialogTouchMoved(eng::Pointer* touch, eng::PointerEvent* event) override;
    void onDialogTouchEnded(eng::Pointer* touch, eng::PointerEvent* event) override;
    void onDialogTouchCancelled(eng::Pointer* touch, eng::PointerEvent* event) override;

    old::LHSprite* background() const { return _background.get(); }
    eng::ButtonBar* menu() const { return _menu.get(); }
    eng::ImageBarItem* yesButton() const { return _yes.get(); }
    eng::ImageBarItem* noButton() const { return _no.get(); }
    eng::TextNode* messageLabel() const { return _message.get(); }

    void onYes();
    void onNo();

private:
    WatchedPtr<YesNoDialogDelegate> _yesNoDelegate;
    eng::Ptr<old::LHSprite> _background;
    eng::Ptr<eng::ButtonBar> _menu;
    eng::Ptr<eng::ImageBarItem> _yes;
    eng::Ptr<eng::ImageBarItem> _no;
    eng::Ptr<eng::TextNode> _message;
    bool _menuTracking = false;
};
