/*
 * Turns a path dictionary into settings, replacing unusable values so that the movement code needs
 * no checks.
 */
#include "scenekit/LHPathSettings.h"

#include <cmath>

namespace old {

LHPathSettings LHPathSettings::fromProperties(const kit::PValue& p) {
    LHPathSettings s;
    s.name = p["PathName"].asString();
    float speed = p["PathSpeed"].asFloat(kDefaultSpeed);
    // A zero or negative speed would never reach the path's end, so it becomes 100, as do NaN and
    // infinity.
    s.speed = std::isfinite(speed) && speed > 0.f ? speed : kDefaultSpeed;
    s.startAtLaunch = p["PathStartAtLaunch"].asBool();
    s.cyclic = p["PathIsCyclic"].asBool();
    s.otherEnd = p["PathOtherEnd"].asBool();
    s.startPoint = p["PathStartPoint"].asInt() == 1 ? 1 : 0;
    s.moveDelta = p["PathMoveDelta"].asBool();
    s.orientation = p["PathOrientation"].asInt() == 1 ? 1 : 0;
    s.flipX = p["PathFlipX"].asBool();
    s.flipY = p["PathFlipY"].asBool();
    return s;
}

}  // namespace old
