#pragma once

#include "engine/Counted.h"
#include "engine/Geometry.h"
#include "engine/Ptr.h"

namespace comicscreatorv2 {

class Asset;
class Frame;

// Where an asset was and how it looked: position in its parent's space, scales, rotation, mirroring
// and its panel (none before it was first placed). Restoring puts all of it back; a snapshot taken
// before the first placement takes the asset off the page.
class AssetSnapshot : public eng::Counted {
public:
    static AssetSnapshot* create(Asset* asset);
    bool init(Asset* asset);

    Asset* getAsset() const { return asset_.get(); }
    Frame* frame() const { return frame_.get(); }
    void restore();

private:
    eng::Ptr<Asset> asset_;
    eng::P2 position_;
    float scaleX_ = 1.f;
    float scaleY_ = 1.f;
    float rotation_ = 0.f;
    bool flip_ = false;
    eng::Ptr<Frame> frame_;
};

}  // namespace comicscreatorv2
