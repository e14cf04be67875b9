#pragma once

#include "comics_creator/AssetPlaceholder.h"

namespace comicscreatorv2 {

// A background's cell: its thumbnail shown as a card.
class BackgroundAssetPlaceholder : public AssetPlaceholder {
public:
    static constexpr int kCardTag = 101;

    static BackgroundAssetPlaceholder* create(const std::string& previewPath, const std::string& fullPath);
    void load() override;
    void unload() override;
};

}  // namespace comicscreatorv2
