#pragma once

#include <string>

// A cached daily comic: its picture address and its date as given by the caller.
struct ComicDTO {
    std::string url;
    long date = 0;
};
