#pragma once

#include "engine/render/ImageNode.h"
#include "storage/UserComicDTO.h"

// A comic on the wall: its preview, with a copy of its record.
class GalleryUserComic : public eng::ImageNode {
public:
    static GalleryUserComic* create(eng::Surface* preview, const UserComicDTO& comic);
    using eng::ImageNode::init;
    bool init(eng::Surface* preview, const UserComicDTO& comic);
    const UserComicDTO& comic() const { return comic_; }

private:
    UserComicDTO comic_;
};
