#include "FeedPicture.h"

#include <cstdlib>

#include "engine/render/ImageCodec.h"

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
