/*
 * Shows a strip cell's thumbnail as a masked card: loading hides the sprite made by the base class
 * and adds a card built from its surface, and unloading removes that card first.
 */
#include "comics_creator/BackgroundAssetPlaceholder.h"

#include "comics_creator/BackgroundAssetPreview.h"
#include "engine/render/ImageNode.h"

namespace comicscreatorv2 {

BackgroundAssetPlaceholder* BackgroundAssetPlaceholder::create(const std::string& previewPath,
                                                               const std::string& fullPath) {
    return eng::make<BackgroundAssetPlaceholder>(previewPath, fullPath);
}

void BackgroundAssetPlaceholder::load() {
    const bool was = isLoaded();
    AssetPlaceholder::load();
    // A repeated load would stack a second card on the first, and with no sprite there is no
    // picture to build one from.
    if (was || !sprite_) {
        return;
    }
    sprite_->setVisible(false);
    const eng::Sz shown(sprite_->contentSize().w * sprite_->scaleX(),
                        sprite_->contentSize().h * sprite_->scaleY());
    if (BackgroundAssetPreview* card = BackgroundAssetPreview::create(sprite_.get(), shown)) {
        card->setAnchor(eng::P2(0.5f, 0.5f));
        card->setPosition(contentSize().w * 0.5f, contentSize().h * 0.5f);
        addChild(card, 0, kCardTag);
    }
}

void BackgroundAssetPlaceholder::unload() {
    removeChildByTag(kCardTag);
    AssetPlaceholder::unload();
}

}  // namespace comicscreatorv2
