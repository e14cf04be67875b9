/*
 * Builds a node of a given size that shows a sprite's picture, stretched to fill it and cut out by
 * a mask.
 */
#include "comics_creator/BackgroundAssetPreview.h"

#include "engine/render/ImageNode.h"
#include "engine/render/MaskNode.h"

namespace comicscreatorv2 {

namespace {

void stretch(eng::GraphNode* node, const eng::Sz& size) {
    const eng::Sz s = node->contentSize();
    node->setAnchor(eng::P2(0.f, 0.f));
    node->setPosition(0.f, 0.f);
    // An empty node keeps its scale, since the division would have a zero divisor. Each axis
    // scales on its own: a 200 by 100 picture in a 100 by 100 card gets 0.5 and 1.
    if (s.w > 0.f && s.h > 0.f) {
        node->setScale(size.w / s.w, size.h / s.h);
    }
}

}  // namespace

BackgroundAssetPreview* BackgroundAssetPreview::create(eng::ImageNode* sprite, const eng::Sz& size) {
    return eng::make<BackgroundAssetPreview>(sprite, size);
}

bool BackgroundAssetPreview::init(eng::ImageNode* sprite, const eng::Sz& size) {
    if (!eng::GraphNode::init() || sprite == nullptr || sprite->surface() == nullptr) {
        return false;
    }
    setContentSize(size);
    // Draws from the sprite's own surface, with its texture rectangle and rotation, so a picture
    // that fills part of a shared texture shows that part alone.
    eng::ImageNode* picture =
        eng::ImageNode::createFromSurface(sprite->surface(), sprite->textureRect(), sprite->rectRotated());
    stretch(picture, size);
    eng::ImageNode* mask = eng::ImageNode::createFromFile(kMaskFile);
    eng::MaskNode* clip = nullptr;
    if (mask != nullptr) {
        stretch(mask, size);
        clip = eng::MaskNode::create(mask);
        clip->setAlphaThreshold(0.3f);
    } else {
        // Without the mask the card is a plain rectangle.
        clip = eng::MaskNode::createRect(size);
    }
    clip->setAnchor(eng::P2(0.f, 0.f));
    clip->setPosition(0.f, 0.f);
    clip->setContentSize(size);
    clip->addChild(picture);
    addChild(clip);
    return true;
}

}  // namespace comicscreatorv2
