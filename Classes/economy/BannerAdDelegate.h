#pragma once

class BannerAd;

// Hears the host's banner: loaded, failed, tapped. Each does nothing by default.
class BannerAdDelegate {
public:
    virtual ~BannerAdDelegate() = default;
    virtual void bannerDidLoad(BannerAd*) {}
    virtual void bannerDidFail(BannerAd*) {}
    virtual void bannerClick(BannerAd*) {}
};
