#pragma once

#include "engine/Plane.h"

#include <string>
#include <vector>

namespace old {

class LHSprite;

// A layer of a scene document: a window-sized plane holding batches, sprites and further layers.
class LHLayer : public eng::Plane {
public:
    static LHLayer* create();
    static LHLayer* create(const std::string& uniqueName);
    bool init() override;
    bool init(const std::string& uniqueName);

    const std::string& uniqueName() const { return uniqueName_; }
    void setUniqueName(const std::string& name);

    // The first document sprite of that name anywhere below this layer (depth first, in draw order);
    // nullptr when none.
    LHSprite* spriteWithUniqueName(const std::string& name) const;
    // Every document sprite below this layer, depth first in draw order.
    std::vector<LHSprite*> allSprites() const;

private:
    std::string uniqueName_;
};

}  // namespace old
