#pragma once

#include "engine/Counted.h"
#include "engine/Geometry.h"
#include "engine/render/PixelFormat.h"

#include <string>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class Bitmap;

// A texture: RGBA pixels (top-down, straight alpha) quantised to its pixel format, uploaded to a drawing
// back end the first time it is drawn there. Sizes in points equal sizes in pixels.
class Surface : public Counted {
public:
    // `format` defaults to the global default format.
    static Surface* createFromBitmap(Bitmap* bitmap);
    static Surface* createFromBitmap(Bitmap* bitmap, PixelFormat format);
    // `rgba` holds width x height pixels of 4 bytes, rows top-down.
    static Surface* createFromRGBA(const uint8_t* rgba, int width, int height,
                                   PixelFormat format = PixelFormat::RGBA8888);

    Surface();
    ~Surface() override;
    bool initWithBitmap(Bitmap* bitmap, PixelFormat format);
    bool initWithRGBA(const uint8_t* rgba, int width, int height, PixelFormat format);

    // The format used when a load does not name one (RGBA8888 unless changed).
    static void setDefaultFormat(PixelFormat format);
    static PixelFormat defaultFormat();

    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    Sz size() const { return Sz(static_cast<float>(width_), static_cast<float>(height_)); }
    PixelFormat format() const { return format_; }
    // One texel, (0,0) = top-left; outside reads (0,0,0,0).
    RGBA8 texel(int x, int y) const;
    const std::vector<uint8_t>& rgba() const { return pixels_; }
    // Replaces the pixels with new ones of the same size; false (and nothing changed) on a size mismatch.
    bool update(const uint8_t* rgba, size_t size);

    // The cache key, empty for surfaces outside the cache.
    const std::string& key() const { return key_; }
    void setKey(const std::string& key) { key_ = key; }

    // Drawing back end only: the texture for `renderer`, uploaded on first use and after update().
    SDL_Texture* textureFor(SDL_Renderer* renderer);
    // Drops every texture that belongs to `renderer` (it is going away).
    static void forgetRenderer(SDL_Renderer* renderer);

private:
    void dropTexture();

    int width_ = 0;
    int height_ = 0;
    PixelFormat format_ = PixelFormat::RGBA8888;
    std::vector<uint8_t> pixels_;
    std::string key_;
    SDL_Renderer* owner_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool stale_ = true;
};

}  // namespace eng
