/*
 * Builds images from files, encoded bytes or raw pixels, and writes them back out as PNG or JPEG.
 * Every factory makes an object, runs the matching init method and returns null if that fails.
 * File and byte input is decoded straight into rows_, while raw pixels are first packed into
 * PixelRows and pass the size check in initWithRows(). Saving encodes in memory first, then goes
 * through a temporary file.
 */
#include "engine/render/Bitmap.h"

#include "engine/Files.h"
#include "engine/Log.h"

#include <cstdio>
#include <fstream>

namespace eng {

Bitmap* Bitmap::createFromFile(const std::string& name) {
    Bitmap* b = new Bitmap();
    if (!b->initWithFile(name)) {
        // Deleted directly because the reference has not been given to the autorelease pool yet;
        // after autorelease() the pool owns it and a caller that keeps the bitmap must retain it.
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

Bitmap* Bitmap::createFromBytes(const uint8_t* bytes, size_t size) {
    Bitmap* b = new Bitmap();
    if (!b->initWithBytes(bytes, size)) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

Bitmap* Bitmap::createFromPixels(int width, int height, int bytesPerPixel, const uint8_t* pixels) {
    Bitmap* b = new Bitmap();
    if (!b->initWithPixels(width, height, bytesPerPixel, pixels)) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

Bitmap* Bitmap::createFromRows(PixelRows rows) {
    Bitmap* b = new Bitmap();
    if (!b->initWithRows(std::move(rows))) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

bool Bitmap::initWithFile(const std::string& name) {
    Files* files = Files::instance();
    const std::string full = files->resolve(name);
    if (full.empty()) {
        logf("Bitmap: no file %s", name.c_str());
        return false;
    }
    const std::vector<unsigned char> bytes = files->readBytes(full);
    std::string error;
    if (!ImageCodec::decode(bytes.data(), bytes.size(), rows_, &error)) {
        logf("Bitmap: cannot decode %s: %s", full.c_str(), error.c_str());
        return false;
    }
    return true;
}

bool Bitmap::initWithBytes(const uint8_t* bytes, size_t size) {
    std::string error;
    if (!ImageCodec::decode(bytes, size, rows_, &error)) {
        logf("Bitmap: cannot decode %zu bytes: %s", size, error.c_str());
        return false;
    }
    return true;
}

bool Bitmap::initWithPixels(int width, int height, int bytesPerPixel, const uint8_t* pixels) {
    // Checked before the copy below, since the byte count read from `pixels` is computed from
    // these values alone.
    if (width <= 0 || height <= 0 || (bytesPerPixel != 3 && bytesPerPixel != 4) || !pixels) {
        return false;
    }
    PixelRows rows;
    rows.width = width;
    rows.height = height;
    rows.bytesPerPixel = bytesPerPixel;
    // The cast makes the whole product size_t, so large images do not overflow int. The source
    // must hold exactly packed rows: 2 x 3 pixels at 4 bytes read 24 bytes.
    rows.data.assign(pixels, pixels + static_cast<size_t>(width) * height * bytesPerPixel);
    return initWithRows(std::move(rows));
}

bool Bitmap::initWithRows(PixelRows rows) {
    // The buffer must match the dimensions exactly, with no row padding, because pixel() and
    // rgba() compute offsets from width and bytesPerPixel. On failure rows_ is left as it was.
    if (rows.width <= 0 || rows.height <= 0 || (rows.bytesPerPixel != 3 && rows.bytesPerPixel != 4) ||
        rows.data.size() != static_cast<size_t>(rows.width) * rows.height * rows.bytesPerPixel) {
        return false;
    }
    rows_ = std::move(rows);
    return true;
}

RGBA8 Bitmap::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= rows_.width || y >= rows_.height) {
        return RGBA8(0, 0, 0, 0);
    }
    // In an RGB image 10 pixels wide, pixel (2, 1) starts at byte (1 * 10 + 2) * 3 = 36.
    const uint8_t* p = rows_.data.data() + (static_cast<size_t>(y) * rows_.width + x) * rows_.bytesPerPixel;
    return RGBA8(p[0], p[1], p[2], rows_.bytesPerPixel == 4 ? p[3] : 255);
}

std::vector<uint8_t> Bitmap::rgba() const {
    if (rows_.bytesPerPixel == 4) {
        return rows_.data;
    }
    const size_t n = static_cast<size_t>(rows_.width) * rows_.height;
    std::vector<uint8_t> out(n * 4);
    // Source and target advance at different strides: pixel 1 is read from bytes 3 to 5 and
    // written to bytes 4 to 7, the last being the added alpha.
    for (size_t i = 0; i < n; ++i) {
        out[i * 4] = rows_.data[i * 3];
        out[i * 4 + 1] = rows_.data[i * 3 + 1];
        out[i * 4 + 2] = rows_.data[i * 3 + 2];
        out[i * 4 + 3] = 255;
    }
    return out;
}

std::vector<uint8_t> Bitmap::encodePng() const {
    return ImageCodec::encodePng(rows_);
}

std::vector<uint8_t> Bitmap::encodeJpeg(int quality) const {
    return ImageCodec::encodeJpeg(rows_, quality);
}

namespace {

bool writeAll(const std::string& path, const std::vector<uint8_t>& bytes) {
    // An empty encoding counts as failure and leaves an existing file at `path` untouched.
    if (bytes.empty()) {
        return false;
    }
    // The temporary file sits beside the target, so the rename stays within one directory. The
    // inner block closes the stream before that rename.
    const std::string tmp = path + ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::remove(tmp.c_str());
            return false;
        }
    }
    // Replaced in one step so that a failed write never leaves a truncated image behind.
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool Bitmap::savePng(const std::string& path) const {
    return writeAll(path, encodePng());
}

bool Bitmap::saveJpeg(const std::string& path, int quality) const {
    return writeAll(path, encodeJpeg(quality));
}

}  // namespace eng
