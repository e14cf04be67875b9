/*
 * Keeps the recipient and the picked codes together with a formatter bound to that recipient's
 * name. setRecipient replaces name and formatter together, or text() would go on using the old
 * name. addCode enforces the line limit itself, while outgoingMessage checks nothing, so callers
 * ask sendCheck first.
 */
#include "social/KeyedMessageDraft.h"

#include "social/MessageFormatter.h"
#include "storage/Constants.h"

KeyedMessageDraft::KeyedMessageDraft(const std::string& recipient)
    : recipient_(recipient), formatter_(std::make_unique<MessageFormatter>(recipient)) {}

// Defined here because unique_ptr needs the complete MessageFormatter to delete it, and the header
// only declares that class.
KeyedMessageDraft::~KeyedMessageDraft() = default;

void KeyedMessageDraft::setRecipient(const std::string& recipient) {
    recipient_ = recipient;
    formatter_ = std::make_unique<MessageFormatter>(recipient);
}

KeyedMessageDraft::LineCheck KeyedMessageDraft::lineCheck() const {
    if (codes_.size() >= static_cast<size_t>(Constants::kMessageMaxTextCount)) {
        return LineCheck::kFull;
    }
    return recipient_.empty() ? LineCheck::kNoRecipient : LineCheck::kAllowed;
}

bool KeyedMessageDraft::addCode(std::int16_t code) {
    if (codes_.size() >= static_cast<size_t>(Constants::kMessageMaxTextCount)) {
        return false;
    }
    codes_.push_back(code);
    return true;
}

std::string KeyedMessageDraft::text() const {
    return formatter_->keyedMessageText(codes_);
}

KeyedMessageDraft::SendCheck KeyedMessageDraft::sendCheck() const {
    // Tested first, so a draft with neither recipient nor lines reports kNoRecipient.
    if (recipient_.empty()) {
        return SendCheck::kNoRecipient;
    }
    return codes_.empty() ? SendCheck::kNoLines : SendCheck::kReady;
}

FriendMessageDTO KeyedMessageDraft::outgoingMessage() const {
    FriendMessageDTO message;
    message.id = -1;
    message.sender = recipient_;
    message.codes = codes_;
    return message;
}
