#pragma once

#include "engine/GraphNode.h"
#include "engine/Ptr.h"
#include "engine/render/ImageRegion.h"
#include "engine/render/Surface.h"

#include <string>

namespace eng {

class ImageGroup;

// A sprite: a rectangle of a surface (or of a sprite frame) drawn over its content box, tinted by its colour
// and opacity, optionally mirrored. An image node without a surface draws nothing and keeps whatever content
// size it is given.
class ImageNode : public GraphNode {
public:
    static ImageNode* create();
    // Through the shared surface cache; nullptr when the file cannot be loaded.
    static ImageNode* createFromFile(const std::string& name);
    // Loads the file with the current default format without entering the cache, so that the surface goes
    // when the sprite does.
    static ImageNode* createUncached(const std::string& name);
    static ImageNode* createFromSurface(Surface* surface);
    // `rect` in texels, origin top-left; see ImageRegion for `rotated`.
    static ImageNode* createFromSurface(Surface* surface, const Box& rect, bool rotated = false);
    static ImageNode* createFromRegion(ImageRegion* region);

    bool init() override;
    bool initWithFile(const std::string& name);
    bool initUncached(const std::string& name);
    bool initWithSurface(Surface* surface, const Box& rect, bool rotated);
    bool initWithRegion(ImageRegion* region);

    Surface* surface() const { return surface_.get(); }
    // Shows the whole of `surface` (the content size follows).
    void setSurface(Surface* surface);
    // Shows part of the current surface; the content size becomes the upright size of `rect`.
    void setTextureRect(const Box& rect, bool rotated = false);
    const Box& textureRect() const { return rect_; }
    bool rectRotated() const { return rotated_; }
    // Shows a sprite frame (surface, rect, rotation, offset, original size).
    void setRegion(ImageRegion* region);
    // The frame on display: the one set, or one describing the current surface and rect; nullptr without a
    // surface.
    ImageRegion* region();

    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool flipX() const { return flipX_; }
    bool flipY() const { return flipY_; }

    // The group (sprite batch) this sprite is drawn by, if its parent is one.
    ImageGroup* group() const;

    void draw(RenderQueue& queue, const Xform& world) override;
    // Draws the part [x0,x1] x [y0,y1] of the content box (node units, y up) in `color`; used by nodes that
    // show a sprite partly.
    void drawPart(RenderQueue& queue, const Xform& world, float x0, float y0, float x1, float y1,
                  const RGBA8& color) const;

private:
    // Texture coordinates of a point of the upright image (s right, t down, both 0..1).
    void uvAt(float s, float t, float& u, float& v) const;

    Ptr<Surface> surface_;
    Box rect_;
    bool rotated_ = false;
    P2 offset_;
    Ptr<ImageRegion> region_;
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace eng
