#include "social/MessagePreview.h"

#include "social/MessageFormatter.h"
#include "storage/Constants.h"

std::string MessagePreview::previewText(const FriendMessageDTO& message, const MessageFormatter& formatter) {
    if (message.codes.empty()) {
        return message.message;
    }
    return formatter.getWhitelistText(message.codes.front());
}

std::string MessagePreview::shorten(const std::string& text, size_t maxBytes) {
    size_t end = std::min(maxBytes, text.size());
    // Back off continuation bytes (10xxxxxx) and the lead byte they belong to, when the cut falls inside
    // a character.
    if (end < text.size()) {
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
            --end;
        }
    }
    return text.substr(0, end) + kEllipsis;
}

std::string MessagePreview::senderName(const FriendMessageDTO& message) {
    return message.sender.empty() ? std::string(Constants::kSystemMessageUsername) : message.sender;
}
