#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "storage/AbstractTableDAO.h"
#include "storage/FriendMessageDTO.h"
#include "storage/FriendMessagesTable.h"

// Messages from friends, on the session's connection to the user database. A keyed message keeps
// its phrase codes as a compact JSON array.
class FriendMessagesDAO : public AbstractTableDAO<FriendMessagesTable> {
public:
    explicit FriendMessagesDAO(SQLDatabase* database);

    bool insertMessage(const FriendMessageDTO& message);
    bool markMessageRead(long id);
    bool deleteMessage(const FriendMessageDTO& message);
    bool deleteAllMessages();
    // Newest first.
    std::vector<FriendMessageDTO> allMessages() const;

    // "[12,7,300]" and a line feed, as the compact JSON writer renders the codes.
    static std::string codesToJson(const std::vector<std::int16_t>& codes);
    // The integer elements of a JSON array that fit a phrase code; nothing for text that is not one.
    static std::vector<std::int16_t> codesFromJson(const std::string& text);
};
