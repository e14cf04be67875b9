/*
 * Keeps quantised pixels in memory as the master copy and derives an SDL texture from them on
 * demand. Creating or updating a surface just marks it stale; the upload happens when a renderer
 * asks for the texture. A surface holds one texture for one renderer at a time, and a locked
 * registry of live surfaces lets a departing renderer's textures be dropped while the pixels stay
 * for a later upload.
 */
#include "engine/render/Surface.h"

#include "engine/Log.h"
#include "engine/render/Bitmap.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <unordered_set>

namespace eng {

namespace {

std::atomic<int> gDefaultFormat{static_cast<int>(PixelFormat::RGBA8888)};

// Every live surface, so that a renderer going away can take its textures back first.
std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}
std::unordered_set<Surface*>& registry() {
    // Allocated once and not deleted, so surfaces destroyed during static teardown can still
    // unregister.
    static auto* live = new std::unordered_set<Surface*>();
    return *live;
}

}  // namespace

Surface* Surface::createFromBitmap(Bitmap* bitmap) {
    return createFromBitmap(bitmap, defaultFormat());
}

Surface* Surface::createFromBitmap(Bitmap* bitmap, PixelFormat format) {
    Surface* s = new Surface();
    if (!s->initWithBitmap(bitmap, format)) {
        s->release();
        return nullptr;
    }
    // The creation reference is handed to the autorelease mechanism, so a caller that keeps the
    // surface must retain it.
    s->autorelease();
    return s;
}

Surface* Surface::createFromRGBA(const uint8_t* rgba, int width, int height, PixelFormat format) {
    Surface* s = new Surface();
    if (!s->initWithRGBA(rgba, width, height, format)) {
        s->release();
        return nullptr;
    }
    s->autorelease();
    return s;
}

Surface::Surface() {
    std::lock_guard<std::mutex> lock(registryMutex());
    registry().insert(this);
}

// The lock covers just the registry removal; dropTexture() takes no lock itself, which lets
// forgetRenderer() call it while holding the mutex.
Surface::~Surface() {
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        registry().erase(this);
    }
    dropTexture();
}

bool Surface::initWithBitmap(Bitmap* bitmap, PixelFormat format) {
    if (!bitmap) {
        return false;
    }
    const std::vector<uint8_t> rgba = bitmap->rgba();
    return initWithRGBA(rgba.data(), bitmap->width(), bitmap->height(), format);
}

bool Surface::initWithRGBA(const uint8_t* rgba, int width, int height, PixelFormat format) {
    if (!rgba || width <= 0 || height <= 0) {
        return false;
    }
    width_ = width;
    height_ = height;
    format_ = format;
    // Widened before multiplying, so large dimensions do not overflow int.
    const size_t count = static_cast<size_t>(width) * height;
    pixels_.assign(rgba, rgba + count * 4);
    // Quantising the stored copy means texel() and rgba() report the same reduced colours that get
    // uploaded.
    quantise(pixels_.data(), count, format_);
    stale_ = true;
    return true;
}

void Surface::setDefaultFormat(PixelFormat format) {
    gDefaultFormat.store(static_cast<int>(format));
}

PixelFormat Surface::defaultFormat() {
    return static_cast<PixelFormat>(gDefaultFormat.load());
}

RGBA8 Surface::texel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return RGBA8(0, 0, 0, 0);
    }
    const uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x) * 4;
    return RGBA8(p[0], p[1], p[2], p[3]);
}

bool Surface::update(const uint8_t* rgba, size_t size) {
    // `size` is in bytes and must equal width x height x 4. Equal size is what allows an existing
    // texture to be refilled instead of recreated.
    if (!rgba || size != pixels_.size()) {
        return false;
    }
    pixels_.assign(rgba, rgba + size);
    quantise(pixels_.data(), size / 4, format_);
    stale_ = true;
    return true;
}

SDL_Texture* Surface::textureFor(SDL_Renderer* renderer) {
    if (!renderer || width_ == 0) {
        return nullptr;
    }
    // A texture is valid only with the renderer that made it, so drawing alternately with two
    // renderers recreates and uploads it on every switch.
    if (texture_ && owner_ != renderer) {
        dropTexture();
    }
    // SDL's software triangle filler samples textures narrower or shorter than 4 texels wrongly (it shows
    // only the first texel), so tiny surfaces are uploaded with each texel repeated; with normalised texture
    // coordinates and nearest sampling they look the same.
    const int kx = width_ < 4 ? (4 + width_ - 1) / width_ : 1;
    const int ky = height_ < 4 ? (4 + height_ - 1) / height_ : 1;
    const int tw = width_ * kx;
    const int th = height_ * ky;
    if (!texture_) {
        texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, tw, th);
        if (!texture_) {
            logf("Surface: cannot make a %dx%d texture: %s", width_, height_, SDL_GetError());
            return nullptr;
        }
        owner_ = renderer;
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        // A new texture has no defined contents, so the upload below must run even if the pixels
        // have not changed.
        stale_ = true;
    }
    if (stale_) {
        const std::vector<uint8_t>* source = &pixels_;
        std::vector<uint8_t> spread;
        if (kx > 1 || ky > 1) {
            spread.resize(static_cast<size_t>(tw) * th * 4);
            for (int y = 0; y < th; ++y) {
                for (int x = 0; x < tw; ++x) {
                    // Integer division maps each enlarged position back to its source texel: with
                    // kx 2, columns 0 and 1 both read texel 0.
                    const uint8_t* from = &pixels_[(static_cast<size_t>(y / ky) * width_ + x / kx) * 4];
                    std::copy(from, from + 4, &spread[(static_cast<size_t>(y) * tw + x) * 4]);
                }
            }
            source = &spread;
        }
        std::vector<uint8_t> argb(source->size());
        // RGBA32 names the byte order R, G, B, A on any machine, matching pixels_, while ARGB8888
        // is a packed 32-bit layout whose byte order follows the CPU.
        SDL_ConvertPixels(tw, th, SDL_PIXELFORMAT_RGBA32, source->data(), tw * 4, SDL_PIXELFORMAT_ARGB8888,
                          argb.data(), tw * 4);
        SDL_UpdateTexture(texture_, nullptr, argb.data(), tw * 4);
        stale_ = false;
    }
    return texture_;
}

// Must run before the SDL renderer is destroyed, since SDL frees a renderer's textures along with
// it and the pointers kept here would dangle.
void Surface::forgetRenderer(SDL_Renderer* renderer) {
    std::lock_guard<std::mutex> lock(registryMutex());
    for (Surface* s : registry()) {
        if (s->owner_ == renderer) {
            s->dropTexture();
        }
    }
}

void Surface::dropTexture() {
    if (texture_) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
        owner_ = nullptr;
        // The pixels remain, so marking them stale is enough for the next textureFor() to rebuild
        // the texture.
        stale_ = true;
    }
}

}  // namespace eng
