#pragma once

namespace comicscreatorv2 {

class Asset;
class Canvas;

// What the creator screen hears from the page.
class CanvasDelegate {
public:
    virtual ~CanvasDelegate() = default;
    // A drag of a page asset begins while the asset is still in its panel (the moment to snapshot it).
    virtual void onCanvasAssetMoveBegin(Canvas* canvas, Asset* asset) = 0;
    virtual void onCanvasAssetMoveEnd(Canvas* canvas, Asset* asset) = 0;
    // The page is full.
    virtual void onCanvasCantInsertAsset(Canvas* canvas, Asset* asset) = 0;
};

}  // namespace comicscreatorv2
