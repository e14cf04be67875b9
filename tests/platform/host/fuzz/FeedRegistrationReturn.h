#pragma once

#include <cstddef>
#include <cstdint>

// One address a page navigated to, as the desktop host reads a registration return from it. Aborts when
// a name or password is taken that a return must never give (empty, or holding a NUL or a line break).
void feedRegistrationReturn(const uint8_t* data, size_t size);
