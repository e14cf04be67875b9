#pragma once

#include <string>
#include <vector>

#include "economy/catalog/InsufficientGemsDialogDelegate.h"
#include "media/ImageGalleryScene.h"
#include "media/WallpaperDialogDelegate.h"

// The device wallpapers packaged with the app, pinned on the picture wall: an owned one can be set on the
// device, one not owned yet is shown faded with its price and a lock, and can be unlocked with gems.
class WallpapersGalleryScene : public ImageGalleryScene,
                               public WallpaperDialogDelegate,
                               public InsufficientGemsDialogDelegate {
public:
    static WallpapersGalleryScene* create();
    bool init() override;
    using ImageGalleryScene::init;
    void onEnter() override;

    // "wallpapers/hd" or "wallpapers/sd", after the resources the layout uses.
    static std::string wallpapersFolder();

    std::vector<eng::GraphNode*> images(const eng::Sz& cellSize) override;
    void onImageSelected(eng::GraphNode* picture) override;
    void onWallpaperBuy(WallpaperDialog* dialog) override;
};
