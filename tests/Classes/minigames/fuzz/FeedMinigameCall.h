#pragma once

#include <cstddef>
#include <cstdint>

// One native call of a game page as the game view reads it: the call's name on the first line, its JSON
// text after it.
void feedMinigameCall(const uint8_t* data, size_t size);
