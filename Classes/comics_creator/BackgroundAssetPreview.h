#pragma once

#include "engine/GraphNode.h"

namespace eng {
class ImageNode;
}

namespace comicscreatorv2 {

// A picture squeezed into the card shape of "background_mask.png": the background thumbnails of the
// strip and the card a background becomes while dragged.
class BackgroundAssetPreview : public eng::GraphNode {
public:
    static constexpr const char* kMaskFile = "background_mask.png";

    static BackgroundAssetPreview* create(eng::ImageNode* sprite, const eng::Sz& size);
    using eng::GraphNode::init;
    bool init(eng::ImageNode* sprite, const eng::Sz& size);
};

}  // namespace comicscreatorv2
