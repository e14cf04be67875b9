/*
 * Builds the dialog by swapping placeholders in a level document for labels, a scroll view and a
 * button, then routes touches to them. A missing placeholder leaves its pointers null, which the
 * setters and touch handlers allow for. Subclasses supply wording and reactions through virtual
 * methods; init already calls the two that give the preposition and the button title. A touch is
 * classified once, when it begins, and the later touch handlers follow that stored kind until the
 * end or a cancel clears it.
 */
#include "social/FriendMessageDialog.h"

#include "engine/Pointer.h"
#include "engine/controls/ButtonBar.h"
#include "engine/controls/ImageBarItem.h"
#include "engine/controls/ScrollPane.h"
#include "engine/render/StrokeTextNode.h"
#include "engine/render/TextNode.h"
#include "scenedoc/CustomLHLoader.h"
#include "scenedoc/Placeholder.h"
#include "scenekit/LHLayer.h"
#include "scenekit/LHSprite.h"
#include "social/MessageFormatter.h"
#include "ui/UIUtils.h"

FriendMessageDialog::FriendMessageDialog() {
    _closable = true;
}

FriendMessageDialog::~FriendMessageDialog() = default;

bool FriendMessageDialog::init() {
    if (!Dialog::init() || !loadFromLevelFile(kDocument)) {
        return false;
    }
    old::LHLayer* main = loader()->layerWithUniqueName("MAIN_LAYER");

    if (old::LHSprite* ph = loader()->spriteWithUniqueName("preposition_placeholder")) {
        preposition_ = UIUtils::labelTTF2(getRecipientPreposition(), UIUtils::kLabelFontLondrina, 60.f,
                                          UIUtils::kLabelColorBlue, 1.f);
        if (preposition_) {
            // Fitted to the placeholder's frame, since the length of the word depends on the
            // subclass and the language.
            UIUtils::scaleLabelToFit(preposition_.get(), Placeholder::frameOf(ph).size);
            UIUtils::replacePlaceholder(ph, preposition_.get(), main, eng::P2(0.5f, 0.5f));
        }
    }

    if (old::LHSprite* ph = loader()->spriteWithUniqueName("friend_placeholder")) {
        friendNode_ = social::boxForPlaceholder(ph, main);
        friendLabel_ =
            UIUtils::labelTTF2("", UIUtils::kLabelFontLondrina, 30.f, UIUtils::kLabelColorNone, 0.f);
        if (friendNode_ && friendLabel_) {
            friendLabel_->setTextColor(social::inkColor());
            friendLabel_->setAnchor(eng::P2(0.f, 0.5f));
            // With the anchor at the left middle, the name starts 10 points in and is centred in
            // height. setFriendUsername counts on this margin when it fits the name.
            friendLabel_->setPosition(10.f, friendNode_->contentSize().h * 0.5f);
            friendNode_->addChild(friendLabel_.get());
        }
    }

    if (old::LHSprite* ph = loader()->spriteWithUniqueName("message_placeholder")) {
        eng::GraphNode* box = social::boxForPlaceholder(ph, main);
        const eng::Sz size = box->contentSize();
        messageLabel_ =
            UIUtils::labelTTF2("", UIUtils::kLabelFontLondrina, 30.f, UIUtils::kLabelColorNone, 0.f);
        messageView_ = eng::ScrollPane::create(size);
        if (messageLabel_ && messageView_) {
            messageLabel_->setTextColor(social::inkColor());
            // Lines wrap at the box's width, so long text grows only in height and vertical
            // scrolling is enough to reach all of it.
            messageLabel_->setMaxLineWidth(size.w);
            messageLabel_->setAnchor(eng::P2(0.f, 0.f));
            messageView_->setAxis(eng::ScrollPane::Axis::Vertical);
            // The view takes no touches by itself. The dialog's touch handlers forward them, which
            // lets one touch scroll the text or count as a tap.
            messageView_->setPointerEnabled(false);
            messageView_->setContent(messageLabel_.get());
            messageView_->setPosition(0.f, 0.f);
            box->addChild(messageView_.get());
        }
    }

    if (old::LHSprite* ph = loader()->spriteWithUniqueName("button_placeholder")) {
        const std::string title = getButtonTitle();
        eng::ImageBarItem* item = UIUtils::genericButton(
            UIUtils::kGenericButtonSizeBig, 0,
            UIUtils::labelTTF(title, UIUtils::kLabelFontLondrina, 60.f, UIUtils::kLabelColorGreen, 1.f),
            UIUtils::labelTTF(title, UIUtils::kLabelFontLondrina, 60.f, UIUtils::kLabelColorGreen, 1.f));
        if (item != nullptr) {
            social::fitToPlaceholder(item, ph);
            // The callback goes through onButtonAction and not straight to doButtonAction, because
            // the hold on the dialog is taken there.
            buttonBar_ = UIUtils::itemBar(
                item, [this] { onButtonAction(); }, eng::P2(0.5f, 0.5f));
            UIUtils::replacePlaceholder(ph, buttonBar_.get(), main, eng::P2(0.5f, 0.5f));
        }
    }

    if (closeButton()) {
        closeButton()->setScale(1.2f);
    }
    return true;
}

void FriendMessageDialog::onButtonAction() {
    // The action may dismiss the dialog; this hold keeps the object alive until doButtonAction has
    // returned.
    eng::Ptr<FriendMessageDialog> keep(this);
    doButtonAction();
}

void FriendMessageDialog::setFriendUsername(const std::string& username) {
    friendUsername_ = username;
    if (friendLabel_) {
        // Undoes the shrinking an earlier, longer name may have needed, so that the fit starts
        // from full size.
        friendLabel_->setScale(1.f);
        friendLabel_->setText(username);
        if (friendNode_) {
            const eng::Sz box = friendNode_->contentSize();
            // Leaves 10 points free on each side: a box 200 wide gives the name 180.
            UIUtils::scaleLabelToFit(friendLabel_.get(), eng::Sz(box.w - 20.f, box.h));
        }
    }
}

void FriendMessageDialog::setMessage(const std::string& text) {
    if (!messageLabel_ || !messageView_) {
        return;
    }
    // Set before the offset is worked out, which depends on the height of the new text.
    messageLabel_->setText(text);
    // The start of the text at the top of the view, however long the text is.
    const float top = messageView_->viewSize().h - messageLabel_->contentSize().h;
    // In a view 300 high, text 500 high gives an offset of -200 and text 100 high gives 200, so
    // short text sits at the top as well.
    messageView_->setOffset(eng::P2(0.f, top));
}

void FriendMessageDialog::processKeyedMessage(const std::vector<std::int16_t>& codes,
                                              const MessageFormatter& formatter) {
    setMessage(formatter.keyedMessageText(codes));
}

void FriendMessageDialog::setButtonVisible(bool visible) {
    if (buttonBar_) {
        buttonBar_->setVisible(visible);
    }
}

bool FriendMessageDialog::isButtonVisible() const {
    return buttonBar_ && buttonBar_->visible();
}

bool FriendMessageDialog::onDialogTouchBegan(eng::Pointer* touch, eng::PointerEvent* event) {
    // A touch on the close button keeps this kind, and its later events then go to the base class.
    touch_ = TouchKind::kNone;
    if (touchOnCloseButton(touch)) {
        return Dialog::onDialogTouchBegan(touch, event);
    }
    if (bars_.begin({buttonBar_.get()}, touch, event)) {
        touch_ = TouchKind::kBar;
        return true;
    }
    if (social::touchInside(friendNode_.get(), touch)) {
        // The recipient reacts when the touch begins, not on release; the moves and the end of
        // this touch are then ignored.
        touch_ = TouchKind::kRecipient;
        eng::Ptr<FriendMessageDialog> keep(this);
        onRecipientTouch();
        return true;
    }
    // Whatever is left counts as a message touch, even outside the text; whether it was a tap is
    // decided when it ends.
    touch_ = TouchKind::kMessage;
    tap_ = true;
    if (messageView_) {
        messageView_->pointerBegan(touch, event);
    }
    return true;
}

void FriendMessageDialog::onDialogTouchMoved(eng::Pointer* touch, eng::PointerEvent* event) {
    if (touch_ == TouchKind::kBar) {
        bars_.moved(touch, event);
    } else if (touch_ == TouchKind::kMessage) {
        if (touch->location().distance(touch->start()) > kTapSlop) {
            // A distance of exactly 20 still passes as a tap. Beyond that the flag stays false for
            // the rest of the touch, even if the finger comes back.
            tap_ = false;
        }
        if (messageView_) {
            messageView_->pointerMoved(touch, event);
        }
    } else if (touch_ == TouchKind::kNone) {
        Dialog::onDialogTouchMoved(touch, event);
    }
}

void FriendMessageDialog::onDialogTouchEnded(eng::Pointer* touch, eng::PointerEvent* event) {
    // Taken and cleared before anything is dispatched, so that the dialog is ready for a new touch
    // whatever the handlers open or close.
    const TouchKind kind = touch_;
    touch_ = TouchKind::kNone;
    // The button's action or the message reaction may let go of the dialog while this method is
    // still running.
    eng::Ptr<FriendMessageDialog> keep(this);
    if (kind == TouchKind::kBar) {
        bars_.ended(touch, event);
    } else if (kind == TouchKind::kMessage) {
        if (messageView_) {
            // The view gets its end event before the tap reaction, which may open another dialog.
            messageView_->pointerEnded(touch, event);
        }
        if (tap_ && messageView_ && messageView_->inView(touch)) {
            onMessageTouch();
        }
    } else if (kind == TouchKind::kNone) {
        Dialog::onDialogTouchEnded(touch, event);
    }
}

void FriendMessageDialog::onDialogTouchCancelled(eng::Pointer* touch, eng::PointerEvent* event) {
    const TouchKind kind = touch_;
    touch_ = TouchKind::kNone;
    if (kind == TouchKind::kBar) {
        bars_.cancelled(touch, event);
    } else if (kind == TouchKind::kMessage && messageView_) {
        messageView_->pointerCancelled(touch, event);
    } else {
        Dialog::onDialogTouchCancelled(touch, event);
    }
}
