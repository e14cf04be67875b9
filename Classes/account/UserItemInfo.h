#pragma once

#include "engine/Counted.h"

// Attached to a highlighted user tile: the tile's scale before it grew.
class UserItemInfo : public eng::Counted {
public:
    static UserItemInfo* create(float scale);
    bool init(float scale);
    float getScale() const { return _scale; }

private:
    float _scale = 1.f;
};
