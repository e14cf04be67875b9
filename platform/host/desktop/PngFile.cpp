/*
 * Converts between packed ARGB pixels and the RGBA byte order given to libpng, using its
 * simplified png_image interface. Both directions go through a temporary buffer of four bytes per
 * pixel.
 */
#include "host/desktop/PngFile.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

}  // namespace

bool PngFile::writeARGB(const std::string& path, const std::vector<uint32_t>& argb, int width, int height) {
    // The factors are widened before multiplying, because a product such as 50000 x 50000 does not
    // fit an int.
    if (width <= 0 || height <= 0 ||
        argb.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        return false;
    }
    std::vector<unsigned char> rgba(argb.size() * 4);
    for (size_t i = 0; i < argb.size(); ++i) {
        const uint32_t p = argb[i];
        // Shifts pick the channels by value, so the machine's byte order does not matter:
        // 0x80FF0000 becomes the bytes FF 00 00 80.
        rgba[i * 4 + 0] = static_cast<unsigned char>((p >> 16) & 0xff);
        rgba[i * 4 + 1] = static_cast<unsigned char>((p >> 8) & 0xff);
        rgba[i * 4 + 2] = static_cast<unsigned char>(p & 0xff);
        rgba[i * 4 + 3] = static_cast<unsigned char>((p >> 24) & 0xff);
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    const bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    if (!ok) {
        std::remove(path.c_str());
    }
    return ok;
}

bool PngFile::readARGB(const std::string& path, std::vector<uint32_t>& argb, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return false;
    }
    // Must be set between the two read calls: PNG_IMAGE_SIZE depends on it, and libpng converts
    // other colour types to it.
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    // The outputs are written only from here on, so a failed read leaves the caller's values
    // alone.
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    argb.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (size_t i = 0; i < argb.size(); ++i) {
        argb[i] = (static_cast<uint32_t>(rgba[i * 4 + 3]) << 24) |
                  (static_cast<uint32_t>(rgba[i * 4]) << 16) | (static_cast<uint32_t>(rgba[i * 4 + 1]) << 8) |
                  rgba[i * 4 + 2];
    }
    return true;
}
