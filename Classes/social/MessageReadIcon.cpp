/*
 * Both letter pictures are made once and stay children of the node; changing state only flips
 * which one is visible, so a recycled row can switch between read and unread without building
 * anything.
 */
#include "social/MessageReadIcon.h"

#include "engine/render/ImageNode.h"

MessageReadIcon* MessageReadIcon::create(eng::ImageRegion* readFrame, eng::ImageRegion* unreadFrame) {
    return eng::make<MessageReadIcon>(readFrame, unreadFrame);
}

bool MessageReadIcon::init(eng::ImageRegion* readFrame, eng::ImageRegion* unreadFrame) {
    if (!eng::GraphNode::init() || readFrame == nullptr || unreadFrame == nullptr) {
        return false;
    }
    readSprite_ = eng::ImageNode::createFromRegion(readFrame);
    unreadSprite_ = eng::ImageNode::createFromRegion(unreadFrame);
    if (!readSprite_ || !unreadSprite_) {
        return false;
    }
    const eng::Sz size = readSprite_->contentSize();
    setContentSize(size);
    for (eng::ImageNode* sprite : {readSprite_.get(), unreadSprite_.get()}) {
        sprite->setAnchor(eng::P2(0.5f, 0.5f));
        sprite->setPosition(size.w * 0.5f, size.h * 0.5f);
        addChild(sprite);
    }
    // Must come after both sprites exist, because it dereferences them. It brings their visibility
    // into line with read_, whose initial false hides nothing by itself.
    setMessageState(false);
    return true;
}

void MessageReadIcon::setMessageState(bool read) {
    read_ = read;
    readSprite_->setVisible(read);
    unreadSprite_->setVisible(!read);
}
