/*
 * Lets a listener follow an asset pulled out of the strip, from the start of the drag to its end.
 */
#pragma once

namespace comicscreatorv2 {

class Asset;
class AssetsSelector;

class AssetsSelectorDelegate {
public:
    virtual ~AssetsSelectorDelegate() = default;
    virtual void onAssetsSelectorDropAssetBegin(AssetsSelector* selector, Asset* asset) = 0;
    virtual void onAssetsSelectorDropAssetEnd(AssetsSelector* selector, Asset* asset) = 0;
};

}  // namespace comicscreatorv2
