#pragma once

#include <string>

// The two avatar pictures of a profile; either may be absent (empty texts).
struct ImageDTO {
    std::string smallURL;
    std::string smallType;
    std::string bigURL;
    std::string bigType;
};
