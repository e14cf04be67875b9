#pragma once

#include <vector>

#include "storage/MessageWhitelistEntryDTO.h"

// The whole phrase whitelist: its top-level entries, each with its subtree.
struct MessageWhitelistDTO {
    std::vector<MessageWhitelistEntryDTO> entries;
};
