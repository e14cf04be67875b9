/*
 * Checks the size in the header of encoded bytes, then decodes them and keeps the bitmap only if
 * its real size agrees with the header.
 */
#include "images/RemoteImageDecoder.h"

#include "engine/render/ImageCodec.h"

bool RemoteImageDecoder::readHeader(const uint8_t* bytes, size_t size, Format& format, int& width,
                                    int& height) {
    // The outputs are reset first, so a refusal leaves kUnknown and 0 by 0, never a half-filled
    // answer.
    format = Format::kUnknown;
    eng::ImageCodec::Format found = eng::ImageCodec::Format::Unknown;
    int w = 0;
    int h = 0;
    width = height = 0;
    if (!eng::ImageCodec::readHeader(bytes, size, found, w, h) || w <= 0 || h <= 0 || w > kMaxSide ||
        h > kMaxSide) {
        return false;
    }
    format = found == eng::ImageCodec::Format::Png ? Format::kPng : Format::kJpeg;
    width = w;
    height = h;
    return true;
}

eng::Ptr<eng::Bitmap> RemoteImageDecoder::decode(const uint8_t* bytes, size_t size) {
    Format format;
    int width = 0, height = 0;
    if (!readHeader(bytes, size, format, width, height)) {
        return nullptr;
    }
    auto* raw = new eng::Bitmap();
    eng::Ptr<eng::Bitmap> image;
    if (raw->initWithBytes(bytes, size) && raw->width() == width && raw->height() == height) {
        image = raw;
    }
    // Gives up the reference from `new`: on success `image` keeps the bitmap alive, otherwise this
    // frees it.
    raw->release();
    return image;
}
