#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A message between friends. A keyed message carries whitelist phrase codes instead of free text;
// a message with an empty codes list is a plain one.
struct FriendMessageDTO {
    long id = 0;
    std::string subject;
    std::string message;
    std::vector<std::int16_t> codes;
    std::string sender;
    long sentDate = 0;
    bool opened = false;
};
