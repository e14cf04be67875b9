#pragma once

#include "engine/Geometry.h"

#include <mutex>

namespace old {

// Process-wide settings of the document kit. The conversion ratio scales document coordinates and sizes
// (the program keeps it at (1, 1): no device-dependent scaling); the device mode is kept for the screens
// that set it and changes nothing in this kit.
class LHSettings {
public:
    static LHSettings* sharedInstance();

    void setConvertRatio(const eng::P2& ratio);
    eng::P2 convertRatio() const;
    void setDevice(int mode);
    int device() const;

private:
    LHSettings() = default;
    mutable std::mutex mutex_;
    eng::P2 ratio_{1.f, 1.f};
    int device_ = 0;
};

}  // namespace old
