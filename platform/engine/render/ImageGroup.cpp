/*
 * A node that accepts as children just images of its own surface. init() fixes that surface, and
 * addChild() checks newcomers against it before passing them to GraphNode.
 */
#include "engine/render/ImageGroup.h"

#include "engine/Log.h"
#include "engine/render/ImageNode.h"
#include "engine/render/SurfaceCache.h"

namespace eng {

ImageGroup* ImageGroup::create(Surface* surface) {
    return make<ImageGroup>(surface);
}

ImageGroup* ImageGroup::createFromFile(const std::string& name) {
    Surface* s = SurfaceCache::instance()->load(name);
    return s ? create(s) : nullptr;
}

bool ImageGroup::init(Surface* surface) {
    if (!surface || !GraphNode::init()) {
        return false;
    }
    surface_ = surface;
    return true;
}

void ImageGroup::addChild(GraphNode* child, int z, int tag, const std::string& name) {
    auto* image = dynamic_cast<ImageNode*>(child);
    // An image without a surface is let in; a null child fails the cast and is refused like other
    // nodes.
    if (!image || (image->surface() && image->surface() != surface_.get())) {
        logf("ImageGroup: refused a child that is not an image of the group's surface");
        return;
    }
    GraphNode::addChild(child, z, tag, name);
}

}  // namespace eng
