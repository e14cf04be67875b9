#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/Geometry.h"

namespace eng {
class Bitmap;
class GraphNode;
class Pointer;
}  // namespace eng

// Geometry and file helpers shared by the screens.
class Utils {
public:
    static Utils* sharedUtils();

    // Whether a world point lies on the node's content box; with `pixelCheck`, also whether the node's
    // rendered pixel there is not fully transparent.
    bool worldPointInNode(const eng::P2& point, eng::GraphNode* node, bool pixelCheck) const;
    bool touchInNode(const eng::Pointer* touch, eng::GraphNode* node, bool pixelCheck) const;
    // A baseline three-component JPEG of the image at `quality` (1..100); alpha is dropped. Null, with
    // `outSize` 0, when there is no image or it cannot be encoded.
    std::unique_ptr<unsigned char[]> jpegCompressImage(const eng::Bitmap* image, int quality,
                                                       size_t& outSize) const;
    // Names of the regular files in a directory: an absolute one, or a packaged folder found through the
    // search paths, else the host's listing of its packaged assets. Sorted by name; empty when none.
    std::vector<std::string> listAllFilesInPath(const std::string& path) const;
};
