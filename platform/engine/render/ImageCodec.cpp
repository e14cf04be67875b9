/*
 * Reads and writes PNG and JPEG pictures in memory. decode() first has readHeader() walk the raw
 * bytes for format and size, refuses unsuitable ones before the image library allocates pixels,
 * then converts the result to tightly packed RGB or RGBA rows. The encoders go the other way from
 * rows checked by validRows(): PNG through an SDL stream that appends to a vector, JPEG through
 * libjpeg with its errors turned into a longjmp. No pixel state is shared between calls; the one
 * shared step, starting the image library, runs once.
 */
#include "engine/render/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <jpeglib.h>

namespace eng {

namespace {

void initImageLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

// Guards both encoders, which read the buffer by width and height alone. The data must match
// exactly, with no row padding: 2x2 RGBA needs 16 bytes. The cast makes the product size_t from
// the first factor on.
bool validRows(const PixelRows& rows) {
    return rows.width > 0 && rows.height > 0 && (rows.bytesPerPixel == 3 || rows.bytesPerPixel == 4) &&
           rows.data.size() == static_cast<size_t>(rows.width) * rows.height * rows.bytesPerPixel;
}

size_t appendWrite(SDL_RWops* rw, const void* ptr, size_t size, size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
    const auto* bytes = static_cast<const uint8_t*>(ptr);
    out->insert(out->end(), bytes, bytes + size * count);
    // SDL counts written items, not bytes, so the full `count` reports success.
    return count;
}

Sint64 appendSize(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1)->size());
}

// Other seeks return -1, SDL's failure value, as bytes already appended cannot be revisited.
Sint64 appendSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    // The PNG writer only asks where it is; an append-only stream is always at its end.
    return (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) ? appendSize(rw) : -1;
}

// Frees the stream object but not the vector, which belongs to the caller of growingWriter().
int appendClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

// A write-only stream that appends to `out`.
SDL_RWops* growingWriter(std::vector<uint8_t>* out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        return nullptr;
    }
    rw->size = appendSize;
    rw->seek = appendSeek;
    rw->read = nullptr;
    rw->write = appendWrite;
    rw->close = appendClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    // The pointer is borrowed, so the vector must outlive the stream.
    rw->hidden.unknown.data1 = out;
    return rw;
}

bool formatHasAlpha(const SDL_Surface* s) {
    if (SDL_ISPIXELFORMAT_ALPHA(s->format->format)) {
        return true;
    }
    // Images with a colour key, or a palette with translucent entries, carry transparency without an
    // alpha channel.
    if (SDL_HasColorKey(const_cast<SDL_Surface*>(s))) {
        return true;
    }
    if (const SDL_Palette* p = s->format->palette) {
        for (int i = 0; i < p->ncolors; ++i) {
            if (p->colors[i].a != 255) {
                return true;
            }
        }
    }
    return false;
}

// Takes at most 4 bytes without losing high bits. The two bytes 0x01 0x2C give 1 * 256 + 44 = 300.
uint32_t bigEndian(const uint8_t* p, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        value = (value << 8) | p[i];
    }
    return value;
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
    // The first chunk follows the 8-byte signature, which readHeader() has already matched.
    size_t at = 8;
    bool first = true;
    // A chunk has 12 bytes besides its data: length, type and checksum, 4 each. This test also
    // keeps the subtraction `size - at - 12` below from wrapping around.
    while (at + 12 <= size) {
        const uint32_t length = bigEndian(bytes + at, 4);
        const uint8_t* type = bytes + at + 4;
        if (length > kMaxChunk || length > size - at - 12 || !isChunkType(type)) {
            return false;
        }
        if (first) {
            if (length != 13 || std::memcmp(type, "IHDR", 4) != 0) {
                return false;
            }
            // The 13 data bytes are known to lie inside the buffer by now, so both reads are in
            // range.
            width = bigEndian(bytes + at + 8, 4);
            height = bigEndian(bytes + at + 12, 4);
            first = false;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            return true;
        }
        // The length limit above keeps this 32-bit sum from overflowing. After IHDR the step is
        // 25, from offset 8 to 33.
        at += 12 + length;
    }
    return false;
}

// The frame header's size of a JPEG: walks the marker segments up to the first start-of-frame.
bool jpegSize(const uint8_t* bytes, size_t size, uint32_t& width, uint32_t& height) {
    size_t at = 2;  // after the start-of-image marker
    // Room for a marker and its two length bytes, the most that is read before the segment's own
    // size is checked.
    while (at + 4 <= size) {
        if (bytes[at] != 0xFF) {
            return false;
        }
        const uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {
            ++at;  // fill byte
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            at += 2;  // markers without a length
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) {
            return false;  // the picture's data or its end before any frame header
        }
        // The stored length includes its own two bytes but not the marker, so a segment with
        // length 16 moves the walk on by 18.
        const size_t length = bigEndian(bytes + at + 2, 2);
        if (length < 2 || at + 2 + length > size) {
            return false;
        }
        // 0xC4, 0xC8 and 0xCC lie in the same range but are not frame headers: Huffman tables, a
        // reserved code and arithmetic coding settings.
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            // Seven bytes cover the length, the sample precision, the height and the width, so the
            // reads up to at + 8 stay inside the segment.
            if (length < 7) {
                return false;
            }
            height = bigEndian(bytes + at + 5, 2);
            width = bigEndian(bytes + at + 7, 2);
            return true;
        }
        at += 2 + length;
    }
    return false;
}

}  // namespace

// The outputs are reset first and filled at the very end, so a failure leaves Unknown and 0x0. A
// zero side can still pass here; decode() refuses it.
bool ImageCodec::readHeader(const uint8_t* bytes, size_t size, Format& format, int& width, int& height) {
    static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    format = Format::Unknown;
    width = height = 0;
    if (bytes == nullptr) {
        return false;
    }
    uint32_t w = 0;
    uint32_t h = 0;
    Format found = Format::Unknown;
    if (size >= sizeof(kPngSignature) && std::equal(kPngSignature, kPngSignature + 8, bytes)) {
        found = Format::Png;
        if (!pngSize(bytes, size, w, h)) {
            return false;
        }
    } else if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        found = Format::Jpeg;
        if (!jpegSize(bytes, size, w, h)) {
            return false;
        }
    } else {
        return false;
    }
    // Checked while still unsigned, because a larger value would not fit the int outputs.
    if (w > static_cast<uint32_t>(INT32_MAX) || h > static_cast<uint32_t>(INT32_MAX)) {
        return false;
    }
    format = found;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// `out` is written after the last step that can return false, so those failures leave its old
// contents in place.
bool ImageCodec::decode(const uint8_t* bytes, size_t size, PixelRows& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    if (!bytes || size == 0) {
        return fail("no image data");
    }
    // SDL_RWFromConstMem takes the size as an int.
    if (size > static_cast<size_t>(INT32_MAX)) {
        return fail("image data too large");
    }
    Format format = Format::Unknown;
    int width = 0;
    int height = 0;
    if (!readHeader(bytes, size, format, width, height)) {
        return fail("not a whole PNG or JPEG picture");
    }
    // Tested on the header's numbers, before the decoder allocates memory for them.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        return fail("picture of " + std::to_string(width) + "x" + std::to_string(height) +
                    " refused (sides up to " + std::to_string(kMaxSide) + ")");
    }
    initImageLibrary();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (!rw) {
        return fail(SDL_GetError());
    }
    // The format's own loader: the library's sniffing would also take formats the app never ships.
    SDL_Surface* decoded = format == Format::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    // The format loaders leave the stream open, so it is closed here whether or not decoding
    // worked.
    SDL_RWclose(rw);
    if (!decoded) {
        return fail(std::string("not a readable image: ") + IMG_GetError());
    }
    if (decoded->w > kMaxSide || decoded->h > kMaxSide) {
        SDL_FreeSurface(decoded);
        return fail("picture larger than its header said");
    }
    // Must be asked of the original surface, before it is freed: a colour key or palette is what
    // may reveal transparency there.
    const bool alpha = formatHasAlpha(decoded);
    // Both target formats name byte order in memory, R first, on any platform, which is the layout
    // PixelRows has.
    SDL_Surface* converted =
        SDL_ConvertSurfaceFormat(decoded, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(decoded);
    if (!converted) {
        return fail(SDL_GetError());
    }
    out.width = converted->w;
    out.height = converted->h;
    out.bytesPerPixel = alpha ? 4 : 3;
    const size_t rowBytes = static_cast<size_t>(out.width) * out.bytesPerPixel;
    out.data.resize(rowBytes * out.height);
    SDL_LockSurface(converted);
    // Copied row by row because a surface's pitch may include padding: 5 RGB pixels are 15 bytes,
    // but the pitch can be 16.
    for (int y = 0; y < out.height; ++y) {
        const uint8_t* src =
            static_cast<const uint8_t*>(converted->pixels) + static_cast<size_t>(y) * converted->pitch;
        std::copy(src, src + rowBytes, out.data.begin() + static_cast<size_t>(y) * rowBytes);
    }
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return true;
}

std::vector<uint8_t> ImageCodec::encodePng(const PixelRows& rows) {
    std::vector<uint8_t> png;
    if (!validRows(rows)) {
        return png;
    }
    initImageLibrary();
    // The surface uses the caller's pixels in place, so `rows` must stay alive until it is freed;
    // freeing it leaves them alone. The const_cast is there because SDL takes a non-const pointer.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(rows.data.data()), rows.width, rows.height, rows.bytesPerPixel * 8,
        rows.width * rows.bytesPerPixel,
        rows.bytesPerPixel == 4 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
    if (!s) {
        return png;
    }
    SDL_RWops* rw = growingWriter(&png);
    // The last argument makes the library close the stream, which ends in appendClose(). A failed
    // save may have written some bytes, so they are cleared to keep empty as the sign of failure.
    if (!rw || IMG_SavePNG_RW(s, rw, 1) != 0) {
        png.clear();
    }
    SDL_FreeSurface(s);
    return png;
}

namespace {

struct JpegError {
    // Must stay the first member: jpegErrorExit() casts the library's pointer to this field back
    // to the whole struct.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    // Kept here, in memory the library writes through, so their values survive a longjmp.
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
};

// libjpeg requires that this handler does not return, so it jumps back to the setjmp in
// encodeJpeg().
void jpegErrorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

void jpegSilence(j_common_ptr, int) {}

}  // namespace

std::vector<uint8_t> ImageCodec::encodeJpeg(const PixelRows& rows, int quality) {
    std::vector<uint8_t> result;
    if (!validRows(rows)) {
        return result;
    }
    if (quality < 1) {
        quality = 1;
    } else if (quality > 100) {
        quality = 100;
    }
    // The encoder wants RGB rows; alpha is dropped here so that the jump target below has no
    // objects with destructors to skip.
    std::vector<uint8_t> rgb;
    if (rows.bytesPerPixel == 4) {
        rgb.resize(static_cast<size_t>(rows.width) * rows.height * 3);
        // Pixel 2, for example, moves from bytes 8 to 10 of the RGBA rows to bytes 6 to 8 here.
        for (size_t i = 0, n = static_cast<size_t>(rows.width) * rows.height; i < n; ++i) {
            rgb[i * 3] = rows.data[i * 4];
            rgb[i * 3 + 1] = rows.data[i * 4 + 1];
            rgb[i * 3 + 2] = rows.data[i * 4 + 2];
        }
    }
    const uint8_t* pixels = rows.bytesPerPixel == 4 ? rgb.data() : rows.data.data();

    jpeg_compress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegSilence;
    // Reached a second time when libjpeg reports a fatal error. The compressor and whatever output
    // buffer exists are released here, and free() accepts the null that `out` starts with.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(err.out);
        return {};
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &err.out, &err.outSize);
    cinfo.image_width = static_cast<JDIMENSION>(rows.width);
    cinfo.image_height = static_cast<JDIMENSION>(rows.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Needs in_color_space set beforehand, since the defaults depend on it, and resets the
    // quality, so jpeg_set_quality has to follow.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const size_t stride = static_cast<size_t>(rows.width) * 3;
    // jpeg_write_scanlines advances next_scanline itself, which is what ends the loop.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels + cinfo.next_scanline * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Finishing the compression flushes the data and sets the final size, so the copy has to come
    // after it. The buffer came from malloc inside the library, and destroying the compressor does
    // not free it.
    result.assign(err.out, err.out + err.outSize);
    std::free(err.out);
    return result;
}

}  // namespace eng
