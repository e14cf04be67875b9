/*
 * Ties one host banner view to the lifetime of a C++ object: the constructor asks for it, the
 * destructor gives it back, and the setters forward their values without remembering them. The
 * null tests keep the bridge from logging a missing call each time when there is no banner.
 */
#include "host/HostBanner.h"

#include "host/HostActivity.h"
#include "host/HostBridge.h"
#include "host/HostClasses.h"

HostBanner::HostBanner() : _banner(HostActivity::createBannerAd()) {}

// The member is still held while the host removes the view and is released only afterwards. A null
// banner is ignored by removeBannerAd.
HostBanner::~HostBanner() {
    HostActivity::removeBannerAd(_banner);
}

void HostBanner::setPlacementId(const std::string& id) {
    if (_banner) {
        HostBridge::sharedInstance()->call(_banner, "fromNativeSetPlacementId", HostClasses::kStringArg,
                                           {HostValue::ofString(id)});
    }
}

void HostBanner::setVisible(bool visible) {
    if (_banner) {
        HostBridge::sharedInstance()->call(_banner, "fromNativeSetVisible", HostClasses::kBoolArg,
                                           {HostValue::ofBool(visible)});
    }
}

void HostBanner::setFrame(int x, int y, int width, int height) {
    if (_banner) {
        HostBridge::sharedInstance()->call(
            _banner, "fromNativeSetFrame", HostClasses::kFrameArgs,
            {HostValue::ofInt(x), HostValue::ofInt(y), HostValue::ofInt(width), HostValue::ofInt(height)});
    }
}

void HostBanner::loadAd() {
    if (_banner) {
        HostBridge::sharedInstance()->call(_banner, "fromNativeLoadAd", HostClasses::kVoid);
    }
}
