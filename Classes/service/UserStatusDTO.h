#pragma once

#include <string>

// Whether a user is in the online world right now, and in which world.
struct UserStatusDTO {
    bool online = false;
    std::string world;
};
