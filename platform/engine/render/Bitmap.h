#pragma once

#include "engine/Counted.h"
#include "engine/Geometry.h"
#include "engine/render/ImageCodec.h"

#include <string>
#include <vector>

namespace eng {

// A decoded image in memory: rows top-down, RGB (3 bytes) or RGBA (4 bytes, straight alpha) per pixel.
// Safe to make and use on worker threads (create() there hands the reference to that thread's pool).
class Bitmap : public Counted {
public:
    // A packaged or absolute file, through the file lookup.
    static Bitmap* createFromFile(const std::string& name);
    static Bitmap* createFromBytes(const uint8_t* bytes, size_t size);
    // Copies `width` x `height` pixels of `bytesPerPixel` (3 or 4) bytes, rows top-down.
    static Bitmap* createFromPixels(int width, int height, int bytesPerPixel, const uint8_t* pixels);
    static Bitmap* createFromRows(PixelRows rows);

    bool initWithFile(const std::string& name);
    bool initWithBytes(const uint8_t* bytes, size_t size);
    bool initWithPixels(int width, int height, int bytesPerPixel, const uint8_t* pixels);
    bool initWithRows(PixelRows rows);

    int width() const { return rows_.width; }
    int height() const { return rows_.height; }
    int bytesPerPixel() const { return rows_.bytesPerPixel; }
    bool hasAlpha() const { return rows_.bytesPerPixel == 4; }
    const std::vector<uint8_t>& pixels() const { return rows_.data; }
    const PixelRows& rows() const { return rows_; }
    // One pixel, (0,0) = top-left; opaque images read alpha 255, outside reads (0,0,0,0).
    RGBA8 pixel(int x, int y) const;
    // The pixels as RGBA whatever the stored layout.
    std::vector<uint8_t> rgba() const;

    std::vector<uint8_t> encodePng() const;
    std::vector<uint8_t> encodeJpeg(int quality) const;
    bool savePng(const std::string& path) const;
    bool saveJpeg(const std::string& path, int quality) const;

private:
    PixelRows rows_;
};

}  // namespace eng
