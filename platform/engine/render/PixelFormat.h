#pragma once

#include <cstddef>
#include <cstdint>

namespace eng {

// Pixel formats a surface can be asked for. Every surface is kept as 8-bit RGBA; the narrower formats
// quantise the channels they drop precision on, so that what is drawn and hit-tested matches the format.
// The numbers are stable: documents store them as decimals.
enum class PixelFormat : int {
    RGBA8888 = 0,
    RGBA4444 = 1,
    RGB565 = 2,
    RGB888 = 3,
};

// True for a value that names a PixelFormat.
bool isPixelFormat(int value);

// Quantises `count` RGBA pixels in place to what `format` can hold.
void quantise(uint8_t* rgba, size_t count, PixelFormat format);

}  // namespace eng
