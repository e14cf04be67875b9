#pragma once

#include "engine/Counted.h"
#include "engine/Geometry.h"
#include "engine/render/PixelFormat.h"

struct SDL_Texture;

namespace eng {

class Bitmap;
class GraphNode;
class Renderer;

// A render texture: begin (optionally clearing), draw nodes into it, end; then read one pixel or the whole
// image back. Drawing happens at once, so reads right after end() see it. Sizes are in points; the pixel
// size is points x the content scale at creation. Uses Renderer::shared() (a headless one when no
// window renderer exists). Drawing thread only.
class OffscreenTarget : public Counted {
public:
    static OffscreenTarget* create(float width, float height, PixelFormat format = PixelFormat::RGBA8888);
    OffscreenTarget();
    ~OffscreenTarget() override;
    bool init(float width, float height, PixelFormat format);

    int pixelWidth() const { return pw_; }
    int pixelHeight() const { return ph_; }
    Sz size() const { return size_; }

    // Starts drawing into the target, keeping what it holds. False when no target texture can be made.
    bool begin();
    bool beginWithClear(const RGBAf& color);
    // Visits `node` as a root: its own position, anchor, scale and rotation apply, its parents' do not.
    void draw(GraphNode* node);
    void end();
    bool drawing() const { return drawing_; }

    // One pixel as RGBA (straight alpha), `x`,`y` in pixels from the bottom-left corner like node space;
    // outside the target, or before anything was drawn, (0,0,0,0).
    RGBA8 readPixel(int x, int y);
    // The whole image, rows top-down, RGBA; nullptr when nothing can be read.
    Bitmap* toBitmap();

private:
    bool ensureTexture();

    Sz size_;
    int pw_ = 0;
    int ph_ = 0;
    float pixelsPerPoint_ = 1.f;
    PixelFormat format_ = PixelFormat::RGBA8888;
    SDL_Texture* texture_ = nullptr;
    Renderer* owner_ = nullptr;
    unsigned long long ownerSerial_ = 0;
    bool drawing_ = false;
};

}  // namespace eng
