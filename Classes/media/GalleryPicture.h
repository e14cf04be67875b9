#pragma once

#include <string>

#include "engine/render/ImageNode.h"

// A packaged picture on a picture wall that holds its pixels only while it is in view: it knows its size
// from the file's header and decodes the file when the wall says it shows, and drops it when it leaves.
class GalleryPicture : public eng::ImageNode {
public:
    // Null when the file is missing or is no picture the engine reads.
    static GalleryPicture* create(const std::string& path);
    bool init(const std::string& path);
    using eng::ImageNode::init;

    const std::string& path() const { return path_; }
    void setInView(bool inView);
    bool isLoaded() const { return surface() != nullptr; }
    // A new sprite of the whole picture (decoded now when it is not in view).
    eng::ImageNode* copy() const;

private:
    std::string path_;
};
