#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/Ptr.h"
#include "engine/render/Bitmap.h"
#include "engine/render/ImageCodec.h"

// Turns bytes from the network (or from the cache of them) into a picture. Only PNG and JPEG are taken,
// and only up to kMaxSide pixels a side: the size is read from the header before anything is decoded, so
// a small answer that claims a huge picture cannot make the decoder allocate gigabytes, and a PNG must hold
// its chunks whole up to its end (a truncated one can make the decoder spin for ever).
// Safe on any thread; the picture comes back retained, without touching the calling thread's pool.
class RemoteImageDecoder {
public:
    static constexpr int kMaxSide = eng::ImageCodec::kMaxSide;

    enum class Format { kUnknown, kPng, kJpeg };

    // The format told by the signature, and the size told by the header; false when either is missing,
    // truncated or out of bounds.
    static bool readHeader(const uint8_t* bytes, size_t size, Format& format, int& width, int& height);
    // None for anything readHeader refuses or the decoder cannot read.
    static eng::Ptr<eng::Bitmap> decode(const uint8_t* bytes, size_t size);
};
