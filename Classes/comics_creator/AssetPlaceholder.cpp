/*
 * Shows one thumbnail whose texture comes and goes on demand. init only records paths; load builds
 * the sprite and fits it into the cell, and unload drops it. Both may be called every frame, since
 * sprite_ tells them whether there is work to do. Set the cell's size and pixel format before
 * load, which reads them.
 */
#include "comics_creator/AssetPlaceholder.h"

#include <algorithm>

#include "comics_creator/Constants.h"
#include "engine/render/ImageNode.h"
#include "engine/render/Surface.h"

namespace comicscreatorv2 {

AssetPlaceholder* AssetPlaceholder::create(const std::string& previewPath, const std::string& fullPath) {
    return eng::make<AssetPlaceholder>(previewPath, fullPath);
}

bool AssetPlaceholder::init(const std::string& previewPath, const std::string& fullPath) {
    if (!eng::GraphNode::init()) {
        return false;
    }
    preview_ = previewPath;
    full_ = fullPath;
    absolutePreview_ = Constants::getAssetsRootPath() + previewPath;
    format_ = eng::Surface::defaultFormat();
    return true;
}

void AssetPlaceholder::load() {
    if (sprite_) {
        return;
    }
    const eng::PixelFormat previous = eng::Surface::defaultFormat();
    // The format is a global default, so it is changed for this one picture and put back before
    // the null check, on failure too.
    eng::Surface::setDefaultFormat(format_);
    eng::ImageNode* sprite = eng::ImageNode::createUncached(absolutePreview_);
    eng::Surface::setDefaultFormat(previous);
    if (sprite == nullptr) {
        return;
    }
    sprite_ = sprite;
    const eng::Sz s = sprite->contentSize();
    if (s.w > 0.f && s.h > 0.f) {
        // The smaller ratio keeps the whole picture inside: 200 by 100 in a cell of 100 by 100
        // gives min(0.5, 1) = 0.5.
        sprite->setScale(std::min(contentSize().w / s.w, contentSize().h / s.h));
    }
    sprite->setAnchor(eng::P2(0.5f, 0.5f));
    sprite->setPosition(contentSize().w * 0.5f, contentSize().h * 0.5f);
    addChild(sprite);
}

void AssetPlaceholder::unload() {
    if (!sprite_) {
        return;
    }
    sprite_->removeFromParent();
    sprite_ = nullptr;
}

}  // namespace comicscreatorv2
