#pragma once

#include "storage/FriendMessageDTO.h"

class MessagesListCell;

// Hears a tap on an inbox row.
class MessagesListDelegate {
public:
    virtual ~MessagesListDelegate() = default;
    // True when the message now counts as read; the list then marks its own copy opened.
    virtual bool onMessageListSelectedMessage(const FriendMessageDTO& message, MessagesListCell* cell) = 0;
};
