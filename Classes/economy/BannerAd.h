#pragma once

#include <memory>
#include <string>

#include "engine/GraphNode.h"
#include "host/HostListeners.h"

class BannerAdDelegate;
class HostBanner;

// The place of the host's banner view in the scene graph: a 300 x 250 node that picks the ad placement
// for its size on screen, keeps the native view's frame and visibility in step with itself, and passes
// the host's load, failure and click callbacks to its delegate. One banner listens at a time: the last
// one given a delegate.
class BannerAd : public eng::GraphNode, public HostBannerListener {
public:
    static constexpr float kWidth = 300.f;
    static constexpr float kHeight = 250.f;
    enum Placement { kPlacementBig, kPlacementMedium, kPlacementSmall, kPlacementXSmall };

    static BannerAd* create();
    BannerAd();
    ~BannerAd() override;
    bool init() override;

    void load();
    // Not owned. Also makes this banner the one the host's callbacks reach.
    void setDelegate(BannerAdDelegate* delegate);
    BannerAdDelegate* delegate() const { return delegate_; }
    void setVisible(bool visible) override;

    void onEnter() override;
    void onExit() override;
    void visit(eng::RenderQueue& queue, const eng::Xform& parentWorld) override;

    // The placement for a size in device-independent points.
    static Placement placementFor(float width, float height);
    // The configured id of a placement (deployment settings).
    static std::string placementId(Placement placement);
    Placement placement() const { return placement_; }

    void onHostBannerAdLoad() override;
    void onHostBannerAdLoadFailed() override;
    void onHostBannerAdClick() override;

private:
    std::unique_ptr<HostBanner> impl_;
    BannerAdDelegate* delegate_ = nullptr;
    Placement placement_ = kPlacementXSmall;
    int frame_[4] = {-1, -1, -1, -1};
};
