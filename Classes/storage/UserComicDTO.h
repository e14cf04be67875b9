#pragma once

#include <string>

// One of the user's own comics; `created` is its identity, `data` the comic document.
struct UserComicDTO {
    long created = 0;
    long edited = 0;
    std::string data;
};
