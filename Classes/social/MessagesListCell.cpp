/*
 * Builds a row's parts once, places them whenever the size changes, and refills them for each
 * message shown. The name and preview labels sit inside invisible boxes whose widths set how much
 * room the text has. A row therefore needs its size before it is populated, which is the order the
 * factory and the list follow.
 */
#include "social/MessagesListCell.h"

#include <algorithm>

#include "engine/render/ImageNode.h"
#include "engine/render/TextNode.h"
#include "social/MessageFormatter.h"
#include "social/MessagePreview.h"
#include "social/MessageReadIcon.h"
#include "ui/UIUtils.h"

namespace {

eng::Sz boxSize(const eng::GraphNode* box) {
    return box != nullptr ? box->contentSize() : eng::Sz();
}

// The content size does not include the label's own scale, so the two are multiplied to get the
// width as drawn.
bool widerThan(const eng::GraphNode* label, const eng::Sz& box) {
    return label->contentSize().w * label->scaleX() > box.w;
}

}  // namespace

MessagesListCell* MessagesListCell::create(eng::ImageRegion* unreadFrame, eng::ImageRegion* readFrame,
                                           eng::ImageRegion* separatorFrame) {
    return eng::make<MessagesListCell>(unreadFrame, readFrame, separatorFrame);
}

bool MessagesListCell::init(eng::ImageRegion* unreadFrame, eng::ImageRegion* readFrame,
                            eng::ImageRegion* separatorFrame) {
    if (!eng::ListCell::init()) {
        return false;
    }
    background_ = eng::GraphNode::create();
    background_->setAnchor(eng::P2(0.5f, 0.5f));
    addChild(background_.get());
    // The argument order changes here: the icon takes the read frame first, while this method
    // takes the unread one first.
    readIcon_ = MessageReadIcon::create(readFrame, unreadFrame);
    if (!readIcon_) {
        return false;
    }
    readIcon_->setAnchor(eng::P2(0.5f, 0.5f));
    addChild(readIcon_.get(), 1);
    // The separator is optional; a row without its frame still works, and the layout checks for
    // it.
    if (separatorFrame != nullptr) {
        separator_ = eng::ImageNode::createFromRegion(separatorFrame);
        separator_->setAnchor(eng::P2(0.5f, 0.f));
        addChild(separator_.get());
    }
    nameBox_ = eng::GraphNode::create();
    nameBox_->setAnchor(eng::P2(0.f, 0.5f));
    addChild(nameBox_.get(), 1);
    previewBox_ = eng::GraphNode::create();
    previewBox_->setAnchor(eng::P2(0.f, 0.5f));
    addChild(previewBox_.get(), 1);
    senderLabel_ = UIUtils::labelTTF2("", UIUtils::kLabelFontLondrina, 60.f, UIUtils::kLabelColorBlue, 1.f);
    previewLabel_ = UIUtils::labelTTF2("", UIUtils::kLabelFontLondrina, 40.f, UIUtils::kLabelColorBrown, 1.f);
    if (!senderLabel_ || !previewLabel_) {
        return false;
    }
    for (eng::TextNode* label : {senderLabel_.get(), previewLabel_.get()}) {
        label->setAnchor(eng::P2(0.f, 0.5f));
    }
    nameBox_->addChild(senderLabel_.get());
    previewBox_->addChild(previewLabel_.get());
    return true;
}

// Places the parts from left to right. For a row 600 wide with an 80 wide icon, the name box
// starts at 90 and is 180 wide, the preview box starts at 280 and is 310 wide, which leaves a gap
// of 10 at the right edge.
void MessagesListCell::setContentSize(const eng::Sz& size) {
    eng::ListCell::setContentSize(size);
    if (!readIcon_) {
        return;  // the base's init sets a size before the parts exist
    }
    background_->setContentSize(size);
    background_->setPosition(size.w * 0.5f, size.h * 0.5f);
    const eng::Sz icon = readIcon_->contentSize();
    readIcon_->setPosition(icon.w * 0.5f, size.h * 0.5f);
    if (separator_) {
        separator_->setPosition(size.w * 0.5f, 0.f);
    }
    const float nameX = icon.w + kIconGap;
    nameBox_->setContentSize(eng::Sz(size.w * 0.3f, size.h));
    nameBox_->setPosition(nameX, size.h * 0.5f + 5.f);
    const float previewX = nameX + nameBox_->contentSize().w + kIconGap;
    // On a very narrow row the remainder would be negative: width 100 with an 80 wide icon gives
    // 100 - 10 - 130 = -40, which becomes 0.
    previewBox_->setContentSize(eng::Sz(std::max(0.f, size.w - kIconGap - previewX), size.h));
    previewBox_->setPosition(previewX, size.h * 0.5f + 5.f);
    senderLabel_->setPosition(0.f, size.h * 0.5f);
    previewLabel_->setPosition(0.f, size.h * 0.5f);
}

void MessagesListCell::populateWithMessage(const FriendMessageDTO& message,
                                           const MessageFormatter& formatter) {
    messageId_ = message.id;
    // The previous message may have left the labels shrunk. Without this reset the old scale would
    // carry over to the new text and distort the width test below.
    senderLabel_->setScale(1.f);
    previewLabel_->setScale(1.f);
    readIcon_->setMessageState(message.opened);

    senderLabel_->setText(MessagePreview::senderName(message));
    UIUtils::scaleLabelToFit(senderLabel_.get(), boxSize(nameBox_.get()));

    const std::string preview = MessagePreview::previewText(message, formatter);
    previewLabel_->setText(preview);
    const eng::Sz box = boxSize(previewBox_.get());
    // The full preview is tried first. If it is too wide it is cut, so 45 ASCII characters become
    // 30 plus "...", and only then scaled, which keeps the text larger than shrinking the whole
    // phrase would.
    if (widerThan(previewLabel_.get(), box)) {
        previewLabel_->setText(MessagePreview::shorten(preview));
        UIUtils::scaleLabelToFit(previewLabel_.get(), box);
    }
}

// Changes the picture alone. The list's copy of the message is updated separately, and the next
// populateWithMessage() sets the icon from that copy.
void MessagesListCell::markMessageRead() {
    readIcon_->setMessageState(true);
}

// Press feedback shrinks just the letter, around its centre; the text and the row's layout stay as
// they are.
void MessagesListCell::highlight() {
    readIcon_->setScale(kHighlightScale);
}

void MessagesListCell::unhighlight() {
    readIcon_->setScale(1.f);
}
