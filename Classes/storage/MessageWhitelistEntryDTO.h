#pragma once

#include <string>
#include <vector>

// One phrase of the message whitelist tree; `id` is the code used in keyed messages.
struct MessageWhitelistEntryDTO {
    long id = 0;
    std::string text;
    bool usable = false;
    bool deleted = false;
    std::vector<MessageWhitelistEntryDTO> children;
};
