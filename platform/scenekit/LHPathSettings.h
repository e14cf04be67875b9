#pragma once

#include "scenekit/PValue.h"

#include <string>

namespace old {

// How a sprite moves along a path of its document, from the sprite's "PathProperties".
struct LHPathSettings {
    static constexpr float kDefaultSpeed = 100.f;

    std::string name;             // "PathName": unique name of a path in "PATHS_INFO"
    float speed = kDefaultSpeed;  // "PathSpeed": design units per second
    bool startAtLaunch = false;   // "PathStartAtLaunch"
    bool cyclic = false;          // "PathIsCyclic": repeat for ever, never ending
    bool otherEnd = false;        // "PathOtherEnd": at the far end, travel back to the start
    int startPoint = 0;           // "PathStartPoint": 0 from the first point, 1 from the last
    bool moveDelta = false;       // "PathMoveDelta": keep the sprite's place and move by the path's offsets
    int orientation = 0;          // "PathOrientation": 1 turns the sprite along its direction of travel
    bool flipX = false;           // "PathFlipX": mirror the sprite while it travels left
    bool flipY = false;           // "PathFlipY": mirror the sprite while it travels down

    static LHPathSettings fromProperties(const kit::PValue& pathProperties);
};

}  // namespace old
