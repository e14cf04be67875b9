/*
 * Turns a rectangle of a surface into one textured quad. The factories create a node, run the
 * matching init method and hand the node out only if that worked; setTextureRect() and setRegion()
 * then set rectangle, rotation, offset and content size together. draw() asks drawPart() for the
 * whole content box, and drawPart() cuts the request to the trimmed picture, takes texture
 * coordinates from uvAt() and queues two triangles.
 */
#include "engine/render/ImageNode.h"

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/RenderQueue.h"
#include "engine/render/Bitmap.h"
#include "engine/render/ImageGroup.h"
#include "engine/render/SurfaceCache.h"

#include <algorithm>

namespace eng {

ImageNode* ImageNode::create() {
    return notePlainSetters(make<ImageNode>());
}

ImageNode* ImageNode::createFromFile(const std::string& name) {
    ImageNode* n = new ImageNode();
    if (!n->initWithFile(name)) {
        // The node is given up exactly once on either path: released at once when loading failed,
        // handed to autorelease otherwise.
        n->release();
        return nullptr;
    }
    n->autorelease();
    return notePlainSetters(n);
}

ImageNode* ImageNode::createUncached(const std::string& name) {
    ImageNode* n = new ImageNode();
    if (!n->initUncached(name)) {
        n->release();
        return nullptr;
    }
    n->autorelease();
    return notePlainSetters(n);
}

ImageNode* ImageNode::createFromSurface(Surface* surface) {
    if (!surface) {
        return nullptr;
    }
    return createFromSurface(surface, Box(0.f, 0.f, surface->size().w, surface->size().h), false);
}

ImageNode* ImageNode::createFromSurface(Surface* surface, const Box& rect, bool rotated) {
    ImageNode* n = new ImageNode();
    if (!n->initWithSurface(surface, rect, rotated)) {
        n->release();
        return nullptr;
    }
    n->autorelease();
    return notePlainSetters(n);
}

ImageNode* ImageNode::createFromRegion(ImageRegion* region) {
    ImageNode* n = new ImageNode();
    if (!n->initWithRegion(region)) {
        n->release();
        return nullptr;
    }
    n->autorelease();
    return notePlainSetters(n);
}

bool ImageNode::init() {
    if (!GraphNode::init()) {
        return false;
    }
    setAnchor(P2(0.5f, 0.5f));
    return true;
}

bool ImageNode::initWithFile(const std::string& name) {
    Surface* s = SurfaceCache::instance()->load(name);
    if (!s) {
        return false;
    }
    return initWithSurface(s, Box(0.f, 0.f, s->size().w, s->size().h), false);
}

bool ImageNode::initUncached(const std::string& name) {
    Bitmap* b = Bitmap::createFromFile(name);
    Surface* s = b ? Surface::createFromBitmap(b) : nullptr;
    if (!s) {
        return false;
    }
    return initWithSurface(s, Box(0.f, 0.f, s->size().w, s->size().h), false);
}

bool ImageNode::initWithSurface(Surface* surface, const Box& rect, bool rotated) {
    if (!surface || !init()) {
        return false;
    }
    surface_ = surface;
    setTextureRect(rect, rotated);
    return true;
}

bool ImageNode::initWithRegion(ImageRegion* region) {
    if (!region || !init()) {
        return false;
    }
    setRegion(region);
    return true;
}

void ImageNode::setSurface(Surface* surface) {
    surface_ = surface;
    region_ = nullptr;
    offset_ = P2();
    if (surface) {
        setTextureRect(Box(0.f, 0.f, surface->size().w, surface->size().h), false);
    }
}

void ImageNode::setTextureRect(const Box& rect, bool rotated) {
    rect_ = rect;
    rotated_ = rotated;
    offset_ = P2();
    region_ = nullptr;
    setContentSize(rect.size);
}

void ImageNode::setRegion(ImageRegion* region) {
    if (!region) {
        return;
    }
    // Keeps the frame alive to the end of the method, since replacing the node's own references
    // could otherwise release it while it is still being read. The fields are set directly because
    // setTextureRect() would clear the offset and region.
    Ptr<ImageRegion> keep(region);
    surface_ = region->surface();
    rect_ = region->rect();
    rotated_ = region->rotated();
    offset_ = region->offset();
    region_ = region;
    setContentSize(region->originalSize());
}

ImageRegion* ImageNode::region() {
    // Built on the first request and kept, so repeated calls return the same object until the
    // picture is changed.
    if (!region_ && surface_) {
        region_ = ImageRegion::create(surface_.get(), rect_, rotated_, offset_, contentSize());
    }
    return region_.get();
}

ImageGroup* ImageNode::group() const {
    return dynamic_cast<ImageGroup*>(parent());
}

void ImageNode::uvAt(float s, float t, float& u, float& v) const {
    float tx, ty;
    // A rotated picture lies turned clockwise, so its upright top-left corner is at the top right
    // of the stored area. With a 30x40 rect at (10,20), s=0 t=0 gives texel (50,20) and s=1 t=0
    // gives (50,50): going right in the picture goes down in the surface.
    if (rotated_) {
        tx = rect_.origin.x + (1.f - t) * rect_.size.h;
        ty = rect_.origin.y + s * rect_.size.w;
    } else {
        tx = rect_.origin.x + s * rect_.size.w;
        ty = rect_.origin.y + t * rect_.size.h;
    }
    const Sz sz = surface_->size();
    u = tx / sz.w;
    v = ty / sz.h;
}

void ImageNode::draw(RenderQueue& queue, const Xform& world) {
    if (!surface_) {
        return;
    }
    const RGB8& c = displayedColor();
    const Sz& size = contentSize();
    drawPart(queue, world, 0.f, 0.f, size.w, size.h, RGBA8(c.r, c.g, c.b, displayedOpacity()));
}

void ImageNode::drawPart(RenderQueue& queue, const Xform& world, float x0, float y0, float x1, float y1,
                         const RGBA8& color) const {
    // Empty rectangles must stop here, as s and t are divided by these sizes below.
    if (!surface_ || color.a == 0 || rect_.size.w <= 0.f || rect_.size.h <= 0.f) {
        return;
    }
    // The trimmed rectangle sits at the offset from the centre of the content box.
    const Sz& size = contentSize();
    // With a 100x100 content box, a 60x40 rect and an offset of (5,-10), the picture covers x
    // 25..85 and y 20..60; a request for x 0..50 is cut to 25..50.
    const float qx0 = (size.w - rect_.size.w) * 0.5f + offset_.x;
    const float qy0 = (size.h - rect_.size.h) * 0.5f + offset_.y;
    const float qx1 = qx0 + rect_.size.w;
    const float qy1 = qy0 + rect_.size.h;
    const float px0 = std::max(x0, qx0);
    const float py0 = std::max(y0, qy0);
    const float px1 = std::min(x1, qx1);
    const float py1 = std::min(y1, qy1);
    if (px1 <= px0 || py1 <= py0) {
        return;
    }
    DrawVertex v[4];
    const float xs[4] = {px0, px1, px1, px0};
    const float ys[4] = {py0, py0, py1, py1};
    for (int i = 0; i < 4; ++i) {
        // Measured against the whole picture and not the cut part, so a partial draw shows a slice
        // instead of a squeezed image: x=50 in the example above gives s=25/60. t is turned over
        // because node y runs up and t runs down.
        float s = (xs[i] - qx0) / rect_.size.w;
        float t = 1.f - (ys[i] - qy0) / rect_.size.h;
        if (flipX_) {
            s = 1.f - s;
        }
        if (flipY_) {
            t = 1.f - t;
        }
        v[i].pos = world.apply(P2(xs[i], ys[i]));
        v[i].color = color;
        uvAt(s, t, v[i].u, v[i].v);
    }
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    queue.drawTriangles(surface_.get(), v, 4, kQuad, 6);
}

}  // namespace eng
