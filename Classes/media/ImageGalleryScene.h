#pragma once

#include <memory>
#include <vector>

#include "app/BaseLayer.h"
#include "engine/Ptr.h"
#include "ui/GridViewDelegate.h"

namespace old {
class CustomLHLoader;
}

class GridView;

// A wall of pictures pinned in two columns, each turned a little with tape on its top corners; the
// subclass supplies the pictures and what a tap on one does.
class ImageGalleryScene : public BaseLayer, public GridViewDelegate {
public:
    static constexpr const char* kDocument = "levels/image_gallery.plhs";
    static constexpr const char* kSpriteDocument = "image_gallery.pshs";
    static constexpr const char* kSheet = "items";
    static constexpr const char* kScrollTipDefaultsKey = "imageGalleryDidShowScrollTip";

    ImageGalleryScene();
    ~ImageGalleryScene() override;
    using BaseLayer::init;
    virtual bool init(bool loadNow);

    void onSelectItem(GridView*, eng::GraphNode*) override {}
    void onUnselectItem(GridView*, eng::GraphNode*) override {}
    void onActivateItem(GridView* grid, eng::GraphNode* item) override;
    virtual void onLoadImagesFinished() {}
    // The pictures to pin, each a node of any size (the wall fits it into a cell of `cellSize`).
    virtual std::vector<eng::GraphNode*> images(const eng::Sz& cellSize) = 0;
    virtual void onImageSelected(eng::GraphNode* picture) = 0;

    void loadImages();
    void loadItems(const std::vector<eng::GraphNode*>& cells);
    // Gives the pixels of packaged pictures (GalleryPicture) to the cells in the grid's view and takes
    // them from the others; runs every frame while the wall has cells.
    void updatePicturesInView();
    void onCloseSelected(eng::Counted* sender);

    eng::GraphNode* container() const { return container_.get(); }
    GridView* grid() const { return grid_; }

private:
    std::unique_ptr<old::CustomLHLoader> loader_;
    eng::Ptr<eng::GraphNode> container_;
    GridView* grid_ = nullptr;
};
