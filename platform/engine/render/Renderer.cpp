/*
 * Turns node visits into batched SDL geometry, for a window or a surface in memory. Triangles
 * collect in vertices_ and indices_ until the texture changes or flush() is called; changing
 * target or clip, clearing and reading back flush first, so that pending shapes land under the
 * state they were drawn in. targets_ is a stack with the screen at the bottom, and each entry
 * carries its own size, scale and clips. Masks draw stencil and content into pooled layers through
 * that stack and combine them on the CPU.
 */
#include "engine/render/Renderer.h"

#include "engine/GraphNode.h"
#include "engine/Log.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Surface.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Never freed, so a renderer destroyed during program exit can still take itself off the list.
std::vector<Renderer*>& liveRenderers() {
    static auto* live = new std::vector<Renderer*>();
    return *live;
}

std::unique_ptr<Renderer>& sharedFallback() {
    static auto* fallback = new std::unique_ptr<Renderer>();
    return *fallback;
}

// Divides with rounding: colour 64 at alpha 128 becomes 128. Colour slightly above its alpha would
// overflow a byte, as 130 at 128 gives 259, hence the clamp.
uint8_t unpremultiply(uint8_t c, uint8_t a) {
    if (a == 0) {
        return 0;
    }
    const int v = (c * 255 + a / 2) / a;
    return static_cast<uint8_t>(v > 255 ? 255 : v);
}

}  // namespace

std::unique_ptr<Renderer> Renderer::createHeadless(int pixelWidth, int pixelHeight) {
    if (pixelWidth <= 0 || pixelHeight <= 0) {
        logf("Renderer: bad headless size %dx%d", pixelWidth, pixelHeight);
        return nullptr;
    }
    SDL_Surface* memory =
        SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!memory) {
        logf("Renderer: no memory surface: %s", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(memory);
    if (!r) {
        logf("Renderer: no software renderer: %s", SDL_GetError());
        // SDL's software renderer does not own the surface it draws into, so it is freed by hand
        // here and, once a Renderer exists, in the destructor.
        SDL_FreeSurface(memory);
        return nullptr;
    }
    return std::unique_ptr<Renderer>(new Renderer(r, memory, true));
}

std::unique_ptr<Renderer> Renderer::createForWindow(SDL_Window* window, bool accelerated) {
    if (!window) {
        return nullptr;
    }
    const Uint32 flags = accelerated ? SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE
                                     : SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE;
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    if (!r) {
        logf("Renderer: no renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    // Asks SDL what it really created instead of trusting the request, because software_ decides
    // whether addTriangle() splits large triangles.
    const bool software = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    return std::unique_ptr<Renderer>(new Renderer(r, nullptr, software));
}

Renderer* Renderer::current() {
    auto& live = liveRenderers();
    // The newest living renderer wins; when it goes, the one before it becomes current again.
    return live.empty() ? nullptr : live.back();
}

bool Renderer::alive(const Renderer* renderer, unsigned long long serial) {
    for (const Renderer* r : liveRenderers()) {
        // Addresses can be reused after a renderer is destroyed, so the serial has to match as
        // well. The pointer passed in is only compared and never followed, which lets callers ask
        // about a dead renderer.
        if (r == renderer && r->serial_ == serial) {
            return true;
        }
    }
    return false;
}

Renderer* Renderer::shared() {
    if (Renderer* r = current()) {
        return r;
    }
    // The constructor puts the fallback on the live list, so later calls find it through current()
    // until a newer renderer is made. The result is null if SDL cannot create it.
    sharedFallback() = createHeadless(16, 16);
    return sharedFallback().get();
}

Renderer::Renderer(SDL_Renderer* renderer, SDL_Surface* memory, bool software)
    : renderer_(renderer), memory_(memory), software_(software) {
    static unsigned long long nextSerial = 0;
    // Serials start at 1, so an OffscreenTarget's initial 0 matches no renderer.
    serial_ = ++nextSerial;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Gives targets_ its bottom entry, which the other methods count on when they call
    // targets_.back().
    resetScreenTarget();
    liveRenderers().push_back(this);
}

Renderer::~Renderer() {
    auto& live = liveRenderers();
    // Leaves the list first, so alive() answers false for this renderer from here on.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    Surface::forgetRenderer(renderer_);
    // Target textures of offscreen targets belong to the SDL renderer and go with it; the targets notice
    // through current() and make new ones on their next use.
    SDL_DestroyRenderer(renderer_);
    if (memory_) {
        SDL_FreeSurface(memory_);
    }
}

int Renderer::pixelWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int Renderer::pixelHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void Renderer::resetScreenTarget() {
    // Sends leftover triangles to the target they were meant for, before targets and masks left
    // open are dropped.
    flush();
    targets_.clear();
    maskDepth_ = 0;
    Target screen;
    // Has to come before the size query, since SDL reports the size of the bound target.
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_GetRendererOutputSize(renderer_, &screen.pw, &screen.ph);
    const Sz window = Stage::instance()->windowSize();
    // Pixels per point, worked out anew on each reset so that it follows window changes: 1920
    // pixels across a 960 point window give 2. Without a window size one point is one pixel.
    screen.sx = window.w > 0.f ? screen.pw / window.w : 1.f;
    screen.sy = window.h > 0.f ? screen.ph / window.h : 1.f;
    targets_.push_back(screen);
    applyClip(targets_.back());
}

void Renderer::renderStage(const RGBA8& clearColor) {
    resetScreenTarget();
    resetStats();
    clear(clearColor);
    Stage* stage = Stage::instance();
    if (SceneRoot* scene = stage->running()) {
        scene->visit(*this, Xform());
    }
    // Visited after the scene, so the overlay lies on top of it.
    if (GraphNode* overlay = stage->overlayNode()) {
        overlay->visit(*this, Xform());
    }
    flush();
}

void Renderer::present() {
    flush();
    SDL_RenderPresent(renderer_);
}

void Renderer::clear(const RGBA8& color) {
    flush();
    // Offscreen pixels hold premultiplied colour, so a translucent clear is stored that way too.
    const bool offscreen = targets_.back().texture != nullptr;
    // A clear to (200,100,0,128) is stored offscreen as (100,50,0,128).
    const uint8_t r = offscreen ? static_cast<uint8_t>(color.r * color.a / 255) : color.r;
    const uint8_t g = offscreen ? static_cast<uint8_t>(color.g * color.a / 255) : color.g;
    const uint8_t b = offscreen ? static_cast<uint8_t>(color.b * color.a / 255) : color.b;
    SDL_SetRenderDrawColor(renderer_, r, g, b, color.a);
    SDL_RenderClear(renderer_);
}

void Renderer::drawNode(GraphNode* node, const Xform& parentWorld) {
    if (node) {
        node->visit(*this, parentWorld);
        flush();
    }
}

Bitmap* Renderer::readScreen() {
    flush();
    const int w = targets_.front().pw;
    const int h = targets_.front().ph;
    // SDL reads from the bound target, so with an offscreen target or mask open this would not be
    // the screen.
    if (targets_.size() != 1 || w <= 0 || h <= 0) {
        return nullptr;
    }
    PixelRows rows;
    rows.width = w;
    rows.height = h;
    rows.bytesPerPixel = 4;
    rows.data.resize(static_cast<size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rows.data.data(), w * 4) != 0) {
        logf("Renderer: cannot read the screen: %s", SDL_GetError());
        return nullptr;
    }
    return Bitmap::createFromRows(std::move(rows));
}

// --- targets ---------------------------------------------------------------------------------------

bool Renderer::pushTarget(SDL_Texture* texture, int pw, int ph, float pixelsPerPoint) {
    if (!texture || pw <= 0 || ph <= 0) {
        return false;
    }
    // The pending triangles belong to the old target and must reach it before the switch.
    flush();
    Target t;
    t.texture = texture;
    t.pw = pw;
    t.ph = ph;
    t.sx = pixelsPerPoint;
    t.sy = pixelsPerPoint;
    if (SDL_SetRenderTarget(renderer_, texture) != 0) {
        logf("Renderer: cannot draw into a target: %s", SDL_GetError());
        bindTarget(targets_.back());
        return false;
    }
    targets_.push_back(t);
    // The new entry has no clips, so an outer clip does not cut what is drawn into the target.
    applyClip(targets_.back());
    return true;
}

void Renderer::popTarget() {
    flush();
    // The screen entry stays even after one pop too many, which keeps targets_.back() valid.
    if (targets_.size() > 1) {
        targets_.pop_back();
    }
    bindTarget(targets_.back());
}

void Renderer::bindTarget(const Target& t) {
    SDL_SetRenderTarget(renderer_, t.texture);
    applyClip(t);
}

bool Renderer::readTexture(SDL_Texture* texture, int x, int y, int w, int h, uint8_t* rgba) {
    if (!texture || !rgba || w <= 0 || h <= 0) {
        return false;
    }
    // Also completes the texture's own picture when it is the target being drawn into.
    flush();
    SDL_SetRenderTarget(renderer_, texture);
    SDL_Rect r{x, y, w, h};
    const bool ok = SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, rgba, w * 4) == 0;
    bindTarget(targets_.back());
    if (!ok) {
        logf("Renderer: cannot read a target: %s", SDL_GetError());
        return false;
    }
    // Blending onto transparent pixels leaves colour multiplied by alpha, so it is divided out
    // again to return straight alpha.
    for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i) {
        uint8_t* p = rgba + i * 4;
        p[0] = unpremultiply(p[0], p[3]);
        p[1] = unpremultiply(p[1], p[3]);
        p[2] = unpremultiply(p[2], p[3]);
    }
    return true;
}

// --- triangles -------------------------------------------------------------------------------------

void Renderer::drawTriangles(Surface* surface, const DrawVertex* vertices, size_t vertexCount,
                             const int* indices, size_t indexCount) {
    if (!vertices || vertexCount == 0 || !indices || indexCount == 0 || clipEmpty()) {
        return;
    }
    SDL_Texture* texture = nullptr;
    if (surface) {
        texture = surface->textureFor(renderer_);
        if (!texture) {
            return;
        }
    }
    // Only neighbouring shapes with the same surface and texture share a call, which keeps the
    // drawing order. The flush must come before the new values are stored, as it draws with
    // batchTexture_.
    if (texture != batchTexture_ || surface != batchSurface_) {
        flush();
        batchSurface_ = surface;
        batchTexture_ = texture;
    }
    // All indices are checked before any vertex is added, so a refused shape leaves nothing behind
    // in the batch.
    for (size_t i = 0; i < indexCount; ++i) {
        if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= vertexCount) {
            // A bad index would make SDL refuse the whole batch; drop this shape only.
            return;
        }
    }
    const Target& t = targets_.back();
    // The caller's indices start at 0 for each shape and are shifted by the vertices already
    // batched.
    const int base = static_cast<int>(vertices_.size());
    for (size_t i = 0; i < vertexCount; ++i) {
        const DrawVertex& v = vertices[i];
        SDL_Vertex out;
        out.position.x = v.pos.x * t.sx;
        // Node y runs up and SDL's runs down: in a target 600 pixels high at scale 2, y=100 lands
        // on row 400 and y=0 on the bottom edge.
        out.position.y = static_cast<float>(t.ph) - v.pos.y * t.sy;
        out.color = SDL_Color{v.color.r, v.color.g, v.color.b, v.color.a};
        out.tex_coord.x = v.u;
        out.tex_coord.y = v.v;
        vertices_.push_back(out);
    }
    // One or two indices left over at the end are ignored.
    for (size_t i = 0; i + 2 < indexCount; i += 3) {
        addTriangle(base + indices[i], base + indices[i + 1], base + indices[i + 2]);
    }
}

namespace {

// SDL's software triangle filler loses its texture coordinates on triangles spanning more than about
// 800 pixels (the lower-left half of a full-screen picture comes out shifted). Larger triangles are cut
// into four at their edge midpoints, which keeps the affine texture mapping exact.
constexpr float kMaxSoftwareTriangleSpan = 512.f;

// Gives the same result for (a,b) and (b,a), so triangles sharing an edge split it at the same
// point and leave no gap. The added 1 rounds colours up: 10 and 11 give 11.
SDL_Vertex midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
    SDL_Vertex m;
    m.position.x = (a.position.x + b.position.x) * 0.5f;
    m.position.y = (a.position.y + b.position.y) * 0.5f;
    m.tex_coord.x = (a.tex_coord.x + b.tex_coord.x) * 0.5f;
    m.tex_coord.y = (a.tex_coord.y + b.tex_coord.y) * 0.5f;
    m.color.r = static_cast<Uint8>((a.color.r + b.color.r + 1) / 2);
    m.color.g = static_cast<Uint8>((a.color.g + b.color.g + 1) / 2);
    m.color.b = static_cast<Uint8>((a.color.b + b.color.b + 1) / 2);
    m.color.a = static_cast<Uint8>((a.color.a + b.color.a + 1) / 2);
    return m;
}

}  // namespace

void Renderer::addTriangle(int a, int b, int c) {
    if (software_) {
        const SDL_FPoint& pa = vertices_[static_cast<size_t>(a)].position;
        const SDL_FPoint& pb = vertices_[static_cast<size_t>(b)].position;
        const SDL_FPoint& pc = vertices_[static_cast<size_t>(c)].position;
        const float spanX = std::max({pa.x, pb.x, pc.x}) - std::min({pa.x, pb.x, pc.x});
        const float spanY = std::max({pa.y, pb.y, pc.y}) - std::min({pa.y, pb.y, pc.y});
        // Each cut halves both spans, and the recursion goes on until they fit: 1920 pixels become
        // 960, then 480, which makes 16 triangles.
        if (spanX > kMaxSoftwareTriangleSpan || spanY > kMaxSoftwareTriangleSpan) {
            // The three midpoints take the next free slots in the order ab, bc, ca. Corners are
            // looked up by index again each time because push_back may move the vertices, which
            // also ends the use of pa, pb and pc.
            const int ab = static_cast<int>(vertices_.size());
            vertices_.push_back(
                midpoint(vertices_[static_cast<size_t>(a)], vertices_[static_cast<size_t>(b)]));
            const int bc = ab + 1;
            vertices_.push_back(
                midpoint(vertices_[static_cast<size_t>(b)], vertices_[static_cast<size_t>(c)]));
            const int ca = ab + 2;
            vertices_.push_back(
                midpoint(vertices_[static_cast<size_t>(c)], vertices_[static_cast<size_t>(a)]));
            // Three triangles keep one original corner each, and the fourth fills the middle.
            addTriangle(a, ab, ca);
            addTriangle(ab, b, bc);
            addTriangle(ca, bc, c);
            addTriangle(ab, bc, ca);
            return;
        }
    }
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

void Renderer::flush() {
    // A shape with fewer than three indices leaves vertices but no triangles; they are dropped
    // without a call.
    if (indices_.empty()) {
        vertices_.clear();
        return;
    }
    // A refused batch is logged and dropped, not tried again, and still counts as a draw call.
    if (SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size())) != 0) {
        logf("Renderer: geometry refused: %s", SDL_GetError());
    }
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

// --- scissor ---------------------------------------------------------------------------------------

void Renderer::pushClip(const Box& worldRect) {
    flush();
    Target& t = targets_.back();
    const float x0 = worldRect.minX() * t.sx;
    const float x1 = worldRect.maxX() * t.sx;
    // The box's upper edge becomes the smaller y, since pixel rows run down.
    const float y0 = static_cast<float>(t.ph) - worldRect.maxY() * t.sy;
    const float y1 = static_cast<float>(t.ph) - worldRect.minY() * t.sy;
    ClipRect c;
    c.x = static_cast<int>(std::lround(std::min(x0, x1)));
    c.y = static_cast<int>(std::lround(std::min(y0, y1)));
    // Rounds both edges instead of the width, so boxes that touch also touch in pixels: edges at
    // 10.4 and 20.6 give x=10 and w=11, and a neighbour starting at 20.6 begins at 21.
    c.w = static_cast<int>(std::lround(std::max(x0, x1))) - c.x;
    c.h = static_cast<int>(std::lround(std::max(y0, y1))) - c.y;
    if (!t.clips.empty()) {
        const ClipRect& outer = t.clips.back();
        const int ix0 = std::max(c.x, outer.x);
        const int iy0 = std::max(c.y, outer.y);
        const int ix1 = std::min(c.x + c.w, outer.x + outer.w);
        const int iy1 = std::min(c.y + c.h, outer.y + outer.h);
        c.x = ix0;
        c.y = iy0;
        c.w = ix1 - ix0;
        c.h = iy1 - iy0;
    }
    // Boxes that do not meet give a negative size: 120..150 inside 0..100 comes to -20. It becomes
    // 0 and is pushed all the same, so that each popClip() still matches its push and clips nested
    // deeper stay empty.
    c.w = std::max(c.w, 0);
    c.h = std::max(c.h, 0);
    t.clips.push_back(c);
    applyClip(t);
}

void Renderer::popClip() {
    flush();
    Target& t = targets_.back();
    if (!t.clips.empty()) {
        t.clips.pop_back();
    }
    applyClip(t);
}

void Renderer::applyClip(const Target& t) {
    if (t.clips.empty() || t.clips.back().w == 0 || t.clips.back().h == 0) {
        // An empty clip draws nothing; drawTriangles checks it, so SDL is left unclipped.
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const ClipRect& c = t.clips.back();
    SDL_Rect r{c.x, c.y, c.w, c.h};
    SDL_RenderSetClipRect(renderer_, &r);
}

bool Renderer::clipEmpty() const {
    const Target& t = targets_.back();
    return !t.clips.empty() && (t.clips.back().w == 0 || t.clips.back().h == 0);
}

// --- masks -----------------------------------------------------------------------------------------

Renderer::MaskLayers* Renderer::maskLayers(size_t depth, int pw, int ph) {
    // Each nesting depth has its own pair of layers, as an outer mask's layers are still in use
    // while an inner one draws. Growing the pool may move its entries, so the returned pointer
    // must not be kept across a deeper call.
    if (maskPool_.size() <= depth) {
        maskPool_.resize(depth + 1);
    }
    MaskLayers& m = maskPool_[depth];
    // Layers are reused while the size stays the same. A missing layer also leads here, so a
    // failed creation is tried again on the next mask.
    if (m.pw != pw || m.ph != ph || !m.stencil || !m.content) {
        if (m.stencil) {
            SDL_DestroyTexture(m.stencil);
        }
        if (m.content) {
            SDL_DestroyTexture(m.content);
        }
        m.stencil = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, pw, ph);
        m.content = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, pw, ph);
        m.pw = pw;
        m.ph = ph;
        if (!m.stencil || !m.content) {
            logf("Renderer: no mask layers: %s", SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(m.stencil, SDL_BLENDMODE_BLEND);
        SDL_SetTextureBlendMode(m.content, SDL_BLENDMODE_BLEND);
    }
    return &m;
}

bool Renderer::beginMask() {
    // A copy, because pushTarget() may move the entries of targets_. The layers take the outer
    // target's size and scale, so their pixels line up with it one to one.
    const Target outer = targets_.back();
    MaskLayers* m = maskLayers(maskDepth_, outer.pw, outer.ph);
    if (!m || !pushTarget(m->stencil, outer.pw, outer.ph, outer.sx)) {
        return false;
    }
    // pushTarget() sets one scale for both axes, so the vertical one is put back by hand.
    targets_.back().sy = outer.sy;
    clear(RGBA8(0, 0, 0, 0));
    // Raised only on success: after a false return the caller must not call endMask().
    ++maskDepth_;
    return true;
}

void Renderer::beginMaskContent() {
    if (maskDepth_ == 0) {
        return;
    }
    // Copied before the pop removes it. The content layer then takes the stencil's place on the
    // stack, so an open mask adds just one target.
    const Target stencil = targets_.back();
    popTarget();
    MaskLayers& m = maskPool_[maskDepth_ - 1];
    pushTarget(m.content, stencil.pw, stencil.ph, stencil.sx);
    targets_.back().sy = stencil.sy;
    clear(RGBA8(0, 0, 0, 0));
}

void Renderer::endMask(float alphaThreshold, bool inverted) {
    if (maskDepth_ == 0) {
        return;
    }
    --maskDepth_;
    MaskLayers& m = maskPool_[maskDepth_];
    const int pw = m.pw;
    const int ph = m.ph;
    // Back to the outer target, with its clip, before the result is drawn.
    popTarget();
    std::vector<uint8_t> stencil(static_cast<size_t>(pw) * ph * 4);
    std::vector<uint8_t> content(stencil.size());
    if (!readTexture(m.stencil, 0, 0, pw, ph, stencil.data()) ||
        !readTexture(m.content, 0, 0, pw, ph, content.data())) {
        return;
    }
    // The comparison is strict: 0.5 gives 127.5, so alpha 128 is inside and 127 is not; 0 lets
    // through any alpha from 1 up, and 1 lets through none.
    const float threshold = alphaThreshold * 255.f;
    for (size_t i = 0, n = static_cast<size_t>(pw) * ph; i < n; ++i) {
        const bool inside = static_cast<float>(stencil[i * 4 + 3]) > threshold;
        // Clears pixels outside the stencil, or those inside it when inverted. The others keep
        // their own alpha unchanged, so the stencil cuts hard and does not fade the content.
        if (inside == inverted) {
            content[i * 4] = content[i * 4 + 1] = content[i * 4 + 2] = content[i * 4 + 3] = 0;
        }
    }
    // One composite serves all masks of the same size, whatever their depth, since its pixels are
    // replaced for each.
    if (!composite_ || compositeW_ != pw || compositeH_ != ph) {
        if (composite_) {
            SDL_DestroyTexture(composite_);
        }
        composite_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, pw, ph);
        compositeW_ = pw;
        compositeH_ = ph;
        if (!composite_) {
            logf("Renderer: no mask composite: %s", SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(composite_, SDL_BLENDMODE_BLEND);
    }
    // The pixels come from readTexture() as straight alpha in RGBA byte order, which fits both the
    // texture format and SDL's blend mode.
    SDL_UpdateTexture(composite_, nullptr, content.data(), pw * 4);
    // Needed because applyClip() leaves SDL unclipped for an empty clip, and the copy would fill
    // the whole target.
    if (!clipEmpty()) {
        SDL_RenderCopy(renderer_, composite_, nullptr, nullptr);
        ++drawCalls_;
    }
}

}  // namespace eng
