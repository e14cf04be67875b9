#pragma once

#include <string>

// Online state of a user as the service reports it for profiles and friends.
struct UserStatusDTO {
    bool online = false;
    std::string world;
};
