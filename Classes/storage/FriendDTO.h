#pragma once

#include <string>

#include "storage/UserStatusDTO.h"

// One friendship of the current user. The status is not stored locally: a friend read back from
// the friends table is offline with an empty world.
struct FriendDTO {
    long accountId = 0;
    long friendId = 0;
    std::string username;
    std::string type;
    UserStatusDTO status;
};
