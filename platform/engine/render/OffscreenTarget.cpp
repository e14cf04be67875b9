/*
 * Wraps an SDL target texture that nodes are drawn into and read back from. The texture belongs to
 * one renderer, so ensureTexture() makes it when missing and again when the shared renderer has
 * changed, and ending or reading first asks Renderer::alive(). begin() pushes the texture on the
 * renderer's target stack and end() pops the top entry, so overlapping targets must be ended in
 * the reverse order of their begins.
 */
#include "engine/render/OffscreenTarget.h"

#include "engine/GraphNode.h"
#include "engine/Log.h"
#include "engine/Stage.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <cmath>

namespace eng {

OffscreenTarget* OffscreenTarget::create(float width, float height, PixelFormat format) {
    return make<OffscreenTarget>(width, height, format);
}

OffscreenTarget::OffscreenTarget() = default;

OffscreenTarget::~OffscreenTarget() {
    if (drawing_) {
        end();
    }
    if (texture_ && Renderer::alive(owner_, ownerSerial_)) {
        SDL_DestroyTexture(texture_);
    }
}

bool OffscreenTarget::init(float width, float height, PixelFormat format) {
    // Written as negated comparisons so that NaN is refused too.
    if (!(width > 0.f) || !(height > 0.f)) {
        logf("OffscreenTarget: bad size %gx%g", width, height);
        return false;
    }
    size_ = Sz(width, height);
    pixelsPerPoint_ = Stage::instance()->contentScale();
    // Rounds up to whole pixels but forgives float noise: 100.5 points at scale 1 give 101 pixels,
    // while a product of 150.0001 stays 150.
    pw_ = static_cast<int>(std::ceil(width * pixelsPerPoint_ - 0.001f));
    ph_ = static_cast<int>(std::ceil(height * pixelsPerPoint_ - 0.001f));
    format_ = format;
    if (pw_ <= 0 || ph_ <= 0 || pw_ > 16384 || ph_ > 16384) {
        logf("OffscreenTarget: bad pixel size %dx%d", pw_, ph_);
        return false;
    }
    if (!ensureTexture()) {
        return false;
    }
    // A fresh target reads as transparent.
    if (begin()) {
        Renderer::shared()->clear(RGBA8(0, 0, 0, 0));
        end();
    }
    return true;
}

bool OffscreenTarget::ensureTexture() {
    Renderer* r = Renderer::shared();
    if (!r) {
        return false;
    }
    if (texture_ && owner_ == r && Renderer::alive(owner_, ownerSerial_)) {
        return true;
    }
    // The old texture is destroyed only while its renderer lives; a dead renderer has already
    // taken it along, and the handle is just overwritten. A remade texture does not carry over the
    // earlier picture.
    if (texture_ && Renderer::alive(owner_, ownerSerial_)) {
        SDL_DestroyTexture(texture_);
    }
    texture_ = SDL_CreateTexture(r->sdl(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, pw_, ph_);
    owner_ = r;
    ownerSerial_ = r->serial();
    if (!texture_) {
        logf("OffscreenTarget: no %dx%d target: %s", pw_, ph_, SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    return true;
}

bool OffscreenTarget::begin() {
    // Begins are not counted: a second one changes nothing, and the first end() closes the
    // drawing.
    if (drawing_) {
        return true;
    }
    if (!ensureTexture() || !owner_->pushTarget(texture_, pw_, ph_, pixelsPerPoint_)) {
        return false;
    }
    drawing_ = true;
    return true;
}

bool OffscreenTarget::beginWithClear(const RGBAf& c) {
    if (!begin()) {
        return false;
    }
    auto byte = [](float v) {
        return static_cast<uint8_t>(std::lround((v < 0.f ? 0.f : v > 1.f ? 1.f : v) * 255.f));
    };
    owner_->clear(RGBA8(byte(c.r), byte(c.g), byte(c.b), byte(c.a)));
    return true;
}

void OffscreenTarget::draw(GraphNode* node) {
    if (drawing_ && node) {
        owner_->drawNode(node, Xform());
    }
}

void OffscreenTarget::end() {
    if (!drawing_) {
        return;
    }
    drawing_ = false;
    if (Renderer::alive(owner_, ownerSerial_)) {
        owner_->popTarget();
    }
}

RGBA8 OffscreenTarget::readPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= pw_ || y >= ph_ || !texture_ || !Renderer::alive(owner_, ownerSerial_)) {
        return RGBA8(0, 0, 0, 0);
    }
    uint8_t p[4] = {0, 0, 0, 0};
    // Texture rows run top-down, so in a target 100 pixels high y=0 reads row 99.
    if (!owner_->readTexture(texture_, x, ph_ - 1 - y, 1, 1, p)) {
        return RGBA8(0, 0, 0, 0);
    }
    return RGBA8(p[0], p[1], p[2], p[3]);
}

Bitmap* OffscreenTarget::toBitmap() {
    if (!texture_ || !Renderer::alive(owner_, ownerSerial_)) {
        return nullptr;
    }
    PixelRows rows;
    rows.width = pw_;
    rows.height = ph_;
    rows.bytesPerPixel = 4;
    rows.data.resize(static_cast<size_t>(pw_) * ph_ * 4);
    if (!owner_->readTexture(texture_, 0, 0, pw_, ph_, rows.data.data())) {
        return nullptr;
    }
    // Only this copy is reduced; the texture itself stays at 8 bits per channel.
    quantise(rows.data.data(), static_cast<size_t>(pw_) * ph_, format_);
    return Bitmap::createFromRows(std::move(rows));
}

}  // namespace eng
