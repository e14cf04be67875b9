#include "engine/render/PixelFormat.h"

namespace eng {

bool isPixelFormat(int value) {
    return value >= static_cast<int>(PixelFormat::RGBA8888) && value <= static_cast<int>(PixelFormat::RGB888);
}

namespace {

// Keeps the top `bits` bits (truncating, as a format conversion does, so faint alpha becomes 0) and spreads
// them back over the byte, so that 0 and 255 survive.
uint8_t reduce(uint8_t v, int bits) {
    const int levels = (1 << bits) - 1;
    const int q = v >> (8 - bits);
    return static_cast<uint8_t>((q * 255 + levels / 2) / levels);
}

}  // namespace

void quantise(uint8_t* rgba, size_t count, PixelFormat format) {
    switch (format) {
        case PixelFormat::RGBA8888:
            return;
        case PixelFormat::RGBA4444:
            for (size_t i = 0; i < count * 4; ++i) {
                rgba[i] = reduce(rgba[i], 4);
            }
            return;
        case PixelFormat::RGB565:
            for (size_t i = 0; i < count; ++i) {
                uint8_t* p = rgba + i * 4;
                p[0] = reduce(p[0], 5);
                p[1] = reduce(p[1], 6);
                p[2] = reduce(p[2], 5);
                p[3] = 255;
            }
            return;
        case PixelFormat::RGB888:
            for (size_t i = 0; i < count; ++i) {
                rgba[i * 4 + 3] = 255;
            }
            return;
    }
}

}  // namespace eng
