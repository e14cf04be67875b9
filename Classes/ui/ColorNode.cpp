/*
 * Draws a plain rectangle by stretching a one-pixel image. A change of colour or opacity makes a
 * new pixel, while a change of size only rescales the sprite. Both paths end in stretch, which
 * reads the node's current size.
 */
#include "ui/ColorNode.h"

#include "engine/render/Surface.h"

ColorNode* ColorNode::create(const eng::RGBA8& color, const eng::Sz& size) {
    return eng::make<ColorNode>(color, size);
}

bool ColorNode::init(const eng::RGBA8& color, const eng::Sz& size) {
    if (!eng::GraphNode::init()) {
        return false;
    }
    // The base setters store the values without building a texture; rebuildTexture below then
    // makes the first one from both.
    eng::GraphNode::setColor(color.rgb());
    eng::GraphNode::setOpacity(color.a);
    _sprite = eng::ImageNode::create();
    if (!_sprite) {
        return false;
    }
    _sprite->setAnchor(eng::P2(0.f, 0.f));
    _sprite->setPosition(0.f, 0.f);
    addChild(_sprite.get());
    rebuildTexture();
    setContentSize(size);
    return true;
}

void ColorNode::setColor(const eng::RGB8& color) {
    if (color == this->color()) {
        return;
    }
    eng::GraphNode::setColor(color);
    rebuildTexture();
}

void ColorNode::setOpacity(uint8_t opacity) {
    if (opacity == this->opacity()) {
        return;
    }
    eng::GraphNode::setOpacity(opacity);
    rebuildTexture();
}

void ColorNode::setContentSize(const eng::Sz& size) {
    eng::GraphNode::setContentSize(size);
    stretch();
}

void ColorNode::rebuildTexture() {
    if (!_sprite) {
        return;
    }
    // Opacity is baked into the pixel along with the colour, so changing either needs a new
    // surface.
    const uint8_t pixel[4] = {color().r, color().g, color().b, opacity()};
    eng::Surface* surface = eng::Surface::createFromRGBA(pixel, 1, 1);
    if (surface == nullptr) {
        return;
    }
    eng::Ptr<eng::Surface> keep(surface);
    _sprite->setSurface(surface);
    ++_builds;
    stretch();
}

void ColorNode::stretch() {
    if (!_sprite) {
        return;
    }
    const eng::Sz texel = _sprite->contentSize();
    // Dividing by the sprite's own size gives the scale: a 200 x 50 node over a 1 x 1 sprite
    // scales it by 200 and 50. An empty sprite is skipped to avoid dividing by zero.
    if (texel.w > 0.f && texel.h > 0.f) {
        _sprite->setScale(contentSize().w / texel.w, contentSize().h / texel.h);
    }
}
