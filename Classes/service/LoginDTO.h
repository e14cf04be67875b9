#pragma once

#include <string>

#include "service/FriendListDTO.h"
#include "storage/ProfileDTO.h"

// The answer to a login. `startedLocation` is not part of the body: the login handler sets it from
// the response headers (1 when the service places the user in Argentina, else 0).
struct LoginDTO {
    std::string accessToken;
    ProfileDTO profile;
    FriendListDTO friendship;
    int startedLocation = 0;
};
