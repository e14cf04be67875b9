#pragma once

#include <string>

// One of the user's notes; `created` is its identity.
struct UserNoteDTO {
    long created = 0;
    std::string data;
};
