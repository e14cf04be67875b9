#include "scenekit/LHSettings.h"

#include <cmath>

namespace old {

LHSettings* LHSettings::sharedInstance() {
    static LHSettings settings;
    return &settings;
}

void LHSettings::setConvertRatio(const eng::P2& ratio) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A ratio of zero or less would fold every document onto one point.
    ratio_.x = std::isfinite(ratio.x) && ratio.x > 0.f ? ratio.x : 1.f;
    ratio_.y = std::isfinite(ratio.y) && ratio.y > 0.f ? ratio.y : 1.f;
}

eng::P2 LHSettings::convertRatio() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ratio_;
}

void LHSettings::setDevice(int mode) {
    std::lock_guard<std::mutex> lock(mutex_);
    device_ = mode;
}

int LHSettings::device() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return device_;
}

}  // namespace old
