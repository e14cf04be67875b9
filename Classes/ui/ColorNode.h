#pragma once

#include <cstdint>

#include "engine/GraphNode.h"
#include "engine/Ptr.h"
#include "engine/render/ImageNode.h"

// A rectangle of one colour and opacity: a sprite showing a 1 x 1 texture of that colour, stretched to
// the node's content size. The texture is rebuilt only when the colour or the opacity really changes.
class ColorNode : public eng::GraphNode {
public:
    static ColorNode* create(const eng::RGBA8& color, const eng::Sz& size);
    bool init(const eng::RGBA8& color, const eng::Sz& size);
    using eng::GraphNode::init;

    void setColor(const eng::RGB8& color) override;
    void setOpacity(uint8_t opacity) override;
    void setContentSize(const eng::Sz& size) override;

    eng::ImageNode* sprite() const { return _sprite.get(); }
    // How many times the pixel texture was made; for tests of the rebuild rule.
    unsigned textureBuilds() const { return _builds; }

private:
    void rebuildTexture();
    void stretch();

    eng::Ptr<eng::ImageNode> _sprite;
    unsigned _builds = 0;
};
