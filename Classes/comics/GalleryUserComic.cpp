/*
 * Builds a wall picture from a preview surface and its comic's record, failing on a null preview
 * before anything is set.
 */
#include "comics/GalleryUserComic.h"

GalleryUserComic* GalleryUserComic::create(eng::Surface* preview, const UserComicDTO& comic) {
    return eng::make<GalleryUserComic>(preview, comic);
}

bool GalleryUserComic::init(eng::Surface* preview, const UserComicDTO& comic) {
    if (preview == nullptr || !eng::ImageNode::init()) {
        return false;
    }
    setSurface(preview);
    comic_ = comic;
    return true;
}
