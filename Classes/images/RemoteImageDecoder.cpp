#include "images/RemoteImageDecoder.h"

#include <algorithm>
#include <cstring>

namespace {

const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t bigEndian32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

uint16_t bigEndian16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

bool sideFits(uint32_t side) {
    return side > 0 && side <= static_cast<uint32_t>(RemoteImageDecoder::kMaxSide);
}

bool isChunkType(const uint8_t* type) {
    for (int i = 0; i < 4; ++i) {
        const uint8_t c = type[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
            return false;
        }
    }
    return true;
}

// The first chunk must be IHDR (length 13: width and height first), and every chunk up to IEND must lie
// whole inside the bytes. The decoder reads a truncated file past its end without noticing and can then
// spin for ever on stale chunk headers, so nothing incomplete is handed to it.
bool pngSize(const uint8_t* bytes, size_t size, uint32_t& width, uint32_t& height) {
    constexpr uint32_t kMaxChunk = 0x7fffffffu;
    size_t at = 8;
    bool first = true;
    while (at + 12 <= size) {
        const uint32_t length = bigEndian32(bytes + at);
        const uint8_t* type = bytes + at + 4;
        if (length > kMaxChunk || length > size - at - 12 || !isChunkType(type)) {
            return false;
        }
        if (first) {
            if (length != 13 || std::memcmp(type, "IHDR", 4) != 0) {
                return false;
            }
            width = bigEndian32(bytes + at + 8);
            height = bigEndian32(bytes + at + 12);
            first = false;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            return true;
        }
        at += 12 + length;
    }
    return false;
}

// Walks the marker segments up to the first start-of-frame, which holds the size.
bool jpegSize(const uint8_t* bytes, size_t size, uint32_t& width, uint32_t& height) {
    size_t at = 2;
    while (at + 4 <= size) {
        if (bytes[at] != 0xFF) {
            return false;
        }
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            at += 2;  // markers without a length
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) {
            return false;  // the picture's data or its end before any frame header
        }
        const size_t length = bigEndian16(bytes + at + 2);
        if (length < 2 || at + 2 + length > size) {
            return false;
        }
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (length < 7) {
                return false;
            }
            height = bigEndian16(bytes + at + 5);
            width = bigEndian16(bytes + at + 7);
            return true;
        }
        at += 2 + length;
    }
    return false;
}

}  // namespace

bool RemoteImageDecoder::readHeader(const uint8_t* bytes, size_t size, Format& format, int& width,
                                    int& height) {
    format = Format::kUnknown;
    width = height = 0;
    if (bytes == nullptr) {
        return false;
    }
    uint32_t w = 0, h = 0;
    Format found = Format::kUnknown;
    if (size >= sizeof(kPngSignature) && std::equal(kPngSignature, kPngSignature + 8, bytes)) {
        found = Format::kPng;
        if (!pngSize(bytes, size, w, h)) {
            return false;
        }
    } else if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        found = Format::kJpeg;
        if (!jpegSize(bytes, size, w, h)) {
            return false;
        }
    } else {
        return false;
    }
    if (!sideFits(w) || !sideFits(h)) {
        return false;
    }
    format = found;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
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
    raw->release();
    return image;
}
