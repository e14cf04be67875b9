#pragma once

#include <cstdint>

namespace eng {

// Seedable pseudo-random source shared by the program (tests seed it for repeatable layouts).
class Rand {
public:
    static void seed(uint32_t s);
    // Integer in [0, 2^31).
    static int next();
    // Uniform in [0, 1).
    static float unit();
};

}  // namespace eng
