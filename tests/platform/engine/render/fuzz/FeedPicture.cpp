#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/render/ImageCodec.h"

// One picture: the header reader and the decoder refuse it or decode it, never crash, and what decodes
// has the size its header gave, within the side limit.
void feedPicture(const uint8_t* data, size_t size) {
    eng::ImageCodec::Format format = eng::ImageCodec::Format::Unknown;
    int width = 0;
    int height = 0;
    const bool header = eng::ImageCodec::readHeader(data, size, format, width, height);
    eng::PixelRows rows;
    if (!eng::ImageCodec::decode(data, size, rows)) {
        return;
    }
    const bool consistent =
        header && rows.width == width && rows.height == height && rows.width <= eng::ImageCodec::kMaxSide &&
        rows.height <= eng::ImageCodec::kMaxSide &&
        rows.data.size() == static_cast<size_t>(rows.width) * rows.height * rows.bytesPerPixel;
    if (!consistent) {
        std::abort();
    }
}
