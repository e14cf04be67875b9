#pragma once

#include <string>
#include <vector>

#include "engine/render/PixelFormat.h"
#include "scenekit/LevelHelperLoader.h"

namespace old {

// The program's scene-document loader: the kit's loader plus the list of sheet images the document uses
// (so they can be loaded in the background before the nodes are built) and edits of the parsed tree that
// must happen before addObjectsToWorld().
class CustomLHLoader : public LevelHelperLoader {
public:
    explicit CustomLHLoader(const std::string& path);

    // Every non-empty "SheetImage" of the node tree, once each, in first-seen order.
    const std::vector<std::string>& getAllSheets() const { return _sheets; }
    // Sprites and batches built afterwards do not keep their textures in the texture cache.
    void disableSpriteCache();
    // The pixel format of the sprite or batch of that unique name (the first top-level node whose subtree
    // holds it). False when no such node exists.
    bool setPixelFormatForSprite(const std::string& uniqueName, eng::PixelFormat format);

private:
    std::vector<std::string> _sheets;
};

}  // namespace old
