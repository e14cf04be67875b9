#pragma once

#include <cstddef>
#include <cstdint>

// One input of the picture fuzzer: the header reader and the decoder must refuse or decode it, never
// crash, and what decodes must have the size its header gave, within the side limit.
void feedPicture(const uint8_t* data, size_t size);
