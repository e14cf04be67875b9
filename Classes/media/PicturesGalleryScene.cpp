/*
 * Fills the picture wall with thumbnails read from a folder and opens the tapped one in a dialog.
 * Each thumbnail carries its own path, and that path alone leads from the tap to the full picture.
 */
#include "media/PicturesGalleryScene.h"

#include "app/Utils.h"
#include "engine/render/ImageNode.h"
#include "media/GalleryPicture.h"
#include "media/ImageDialog.h"

PicturesGalleryScene* PicturesGalleryScene::create() {
    return eng::make<PicturesGalleryScene>();
}

bool PicturesGalleryScene::init() {
    return ImageGalleryScene::init(true);
}

std::vector<eng::GraphNode*> PicturesGalleryScene::images(const eng::Sz& /*cellSize*/) {
    std::vector<eng::GraphNode*> out;
    const std::string thumbs = std::string(kFolder) + "/thumbs";
    for (const std::string& name : Utils::sharedUtils()->listAllFilesInPath(thumbs)) {
        // A file that gives no picture is left out, so the list can be shorter than the folder.
        if (GalleryPicture* picture = GalleryPicture::create(thumbs + "/" + name)) {
            out.push_back(picture);
        }
    }
    return out;
}

void PicturesGalleryScene::onImageSelected(eng::GraphNode* picture) {
    auto* thumb = dynamic_cast<GalleryPicture*>(picture);
    if (thumb == nullptr) {
        return;
    }
    // The full picture has the thumbnail's name one folder up; the thumbnail stands in without it.
    const std::string name = thumb->path().substr(thumb->path().rfind('/') + 1);
    // A thumbnail at pictures/sd/thumbs/a.png leads to pictures/sd/a.png.
    eng::ImageNode* large = eng::ImageNode::createUncached(std::string(kFolder) + "/" + name);
    if (large == nullptr) {
        large = thumb->copy();
    }
    if (ImageDialog* dialog = large != nullptr ? ImageDialog::create(large) : nullptr) {
        dialog->show(this);
    }
}
