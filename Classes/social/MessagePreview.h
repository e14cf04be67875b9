#pragma once

#include <cstddef>
#include <string>

#include "storage/FriendMessageDTO.h"

class MessageFormatter;

// The one-line preview of a message in the inbox.
class MessagePreview {
public:
    // Bytes a preview too wide for its box keeps before "...".
    static constexpr size_t kCutBytes = 30;
    static constexpr const char* kEllipsis = "...";

    // The plain text of a message without codes, else the phrase of its first code.
    static std::string previewText(const FriendMessageDTO& message, const MessageFormatter& formatter);
    // At most `maxBytes` bytes of `text`, ending on a UTF-8 character boundary (a character that would be
    // cut in half is left out whole), then "...".
    static std::string shorten(const std::string& text, size_t maxBytes = kCutBytes);
    // The sender, or Constants::kSystemMessageUsername for a message of the service.
    static std::string senderName(const FriendMessageDTO& message);
};
