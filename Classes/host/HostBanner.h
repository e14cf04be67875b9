#pragma once

#include <string>

#include "host/HostObject.h"

// One host banner view, made by the activity's createBannerAd and handed back with removeBannerAd when
// this wrapper goes. Without a host banner every call does nothing. Load, failure and click events come
// back through the banner listener slot of HostCallbacks.
class HostBanner {
public:
    HostBanner();
    ~HostBanner();
    HostBanner(const HostBanner&) = delete;
    HostBanner& operator=(const HostBanner&) = delete;

    bool hasView() const { return _banner != nullptr; }

    void setPlacementId(const std::string& id);
    void setVisible(bool visible);
    // Integer pixels from the top left of the screen.
    void setFrame(int x, int y, int width, int height);
    void loadAd();

private:
    HostObjectPtr _banner;
};
