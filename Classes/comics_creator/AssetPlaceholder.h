#pragma once

#include <string>

#include "engine/GraphNode.h"
#include "engine/Ptr.h"
#include "engine/render/PixelFormat.h"

namespace eng {
class ImageNode;
}

namespace comicscreatorv2 {

// One cell of the catalogue strip. It holds its thumbnail's texture only while loaded: the strip
// loads the cells in view and unloads the others, and the texture stays out of the shared cache so
// that unloading frees it.
class AssetPlaceholder : public eng::GraphNode {
public:
    static AssetPlaceholder* create(const std::string& previewPath, const std::string& fullPath);
    using eng::GraphNode::init;
    virtual bool init(const std::string& previewPath, const std::string& fullPath);

    virtual void load();
    virtual void unload();
    bool isLoaded() const { return static_cast<bool>(sprite_); }
    void setPixelFormat(eng::PixelFormat format) { format_ = format; }
    const std::string& getPreviewRelativePath() const { return preview_; }
    const std::string& getFullRelativePath() const { return full_; }
    eng::ImageNode* getSprite() const { return sprite_.get(); }

protected:
    std::string preview_;
    std::string full_;
    std::string absolutePreview_;
    eng::Ptr<eng::ImageNode> sprite_;
    eng::PixelFormat format_ = eng::PixelFormat::RGBA8888;
};

}  // namespace comicscreatorv2
