#pragma once

#include <vector>

#include "storage/FriendDTO.h"

// One page of the user's friendships as the service pages them.
struct FriendListDTO {
    std::vector<FriendDTO> friends;
    int offset = 0;
    int max = 0;
    int total = 0;
};
