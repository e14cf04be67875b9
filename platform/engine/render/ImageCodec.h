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
    // The largest side a decoded picture may have. Pixels are allocated from the header's size, so a
    // few bytes from the network could otherwise ask for gigabytes.
    static constexpr int kMaxSide = 4096;

    enum class Format { Unknown, Png, Jpeg };
    // What the bytes are and the size their header gives, read without decoding; false for anything
    // that is not a PNG or JPEG header, and for a PNG whose chunks do not lie whole in the bytes up to
    // its end (the decoder can spin for ever on a truncated one).
    static bool readHeader(const uint8_t* bytes, size_t size, Format& format, int& width, int& height);

    // Decodes PNG and JPEG only, the formats the app's pictures come in. Images with transparency come
    // out as RGBA, opaque ones as RGB. False, with `error` filled, for data that is not a readable picture
    // of those formats or one with a side over kMaxSide.
    static bool decode(const uint8_t* bytes, size_t size, PixelRows& out, std::string* error = nullptr);
    // PNG of the rows; empty on failure.
    static std::vector<uint8_t> encodePng(const PixelRows& rows);
    // Baseline JPEG with three components at `quality` (1..100, clamped); alpha is dropped. Empty on failure.
    static std::vector<uint8_t> encodeJpeg(const PixelRows& rows, int quality);
};

}  // namespace eng
