#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// Pixels of a decoded or to-be-encoded image: rows top-down, 3 (RGB) or 4 (RGBA, straight alpha) bytes each.
struct PixelRows {
    int width = 0;
    int height = 0;
    int bytesPerPixel = 4;
    std::vector<uint8_t> data;
};

// Image decoding and encoding. Safe on any thread.
class ImageCodec {
public:
    // Decodes PNG, JPEG (and the other formats the image library reads). Images with transparency come out as
    // RGBA, opaque ones as RGB. False, with `error` filled, for data that is not a readable image.
    static bool decode(const uint8_t* bytes, size_t size, PixelRows& out, std::string* error = nullptr);
    // PNG of the rows; empty on failure.
    static std::vector<uint8_t> encodePng(const PixelRows& rows);
    // Baseline JPEG with three components at `quality` (1..100, clamped); alpha is dropped. Empty on failure.
    static std::vector<uint8_t> encodeJpeg(const PixelRows& rows, int quality);
};

}  // namespace eng
