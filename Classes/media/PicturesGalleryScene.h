#pragma once

#include <string>
#include <vector>

#include "media/ImageGalleryScene.h"

// Postcards of Tarvelo's world on the picture wall; a tap shows one large.
class PicturesGalleryScene : public ImageGalleryScene {
public:
    static constexpr const char* kFolder = "pictures/sd";

    static PicturesGalleryScene* create();
    bool init() override;
    using ImageGalleryScene::init;

    std::vector<eng::GraphNode*> images(const eng::Sz& cellSize) override;
    void onImageSelected(eng::GraphNode* picture) override;
};
