/*
 * Ties a native ad view to a node of the scene. The placement is chosen once, in init(), from the
 * node's size on screen; after that visit() compares the node's frame on each pass and forwards
 * changes to the host. Host events return through a shared callback slot that setDelegate() takes
 * and the destructor releases, so the delegate should be set before load() for the outcome to be
 * heard.
 */
#include "economy/BannerAd.h"

#include "economy/BannerAdDelegate.h"
#include "engine/Stage.h"
#include "engine/Viewport.h"
#include "host/AndroidUtils.h"
#include "host/HostBanner.h"
#include "host/HostCallbacks.h"
#include "service/DeploymentSettings.h"

BannerAd* BannerAd::create() {
    return eng::make<BannerAd>();
}

BannerAd::BannerAd() : impl_(std::make_unique<HostBanner>()) {}

BannerAd::~BannerAd() {
    // A newer banner may hold the slot by now; only this one's own registration goes.
    HostCallbacks::sharedInstance()->bannerSlot().clear(this);
}

bool BannerAd::init() {
    if (!eng::GraphNode::init()) {
        return false;
    }
    setContentSize(eng::Sz(kWidth, kHeight));
    // Frame pixels per scene unit; dividing by the density then gives device-independent points.
    // With a frame 1080 high, a window 720 high, density 2 and scale 1, f is 1.5 and the banner
    // measures 225 x 187.5, which selects the medium placement.
    const float f =
        eng::Stage::instance()->viewport()->frameSize().h / eng::Stage::instance()->windowSize().h;
    float density = AndroidUtils::getDensity();
    if (density <= 0.f) {
        density = 1.f;
    }
    placement_ = placementFor(kWidth * scaleX() * f / density, kHeight * scaleY() * f / density);
    impl_->setPlacementId(placementId(placement_));
    return true;
}

// Tested from the largest down, and both sides must reach the limit: 300 x 200 is too low for big
// (245) and gets medium.
BannerAd::Placement BannerAd::placementFor(float width, float height) {
    if (width >= 295.f && height >= 245.f) {
        return kPlacementBig;
    }
    if (width >= 210.f && height >= 175.f) {
        return kPlacementMedium;
    }
    if (width >= 135.f && height >= 110.f) {
        return kPlacementSmall;
    }
    return kPlacementXSmall;
}

std::string BannerAd::placementId(Placement placement) {
    const DeploymentSettings::Values values = DeploymentSettings::sharedSettings()->values();
    switch (placement) {
        case kPlacementBig:
            return values.bigBannerPlacementId;
        case kPlacementMedium:
            return values.mediumBannerPlacementId;
        case kPlacementSmall:
            return values.smallBannerPlacementId;
        case kPlacementXSmall:
            break;
    }
    return values.xSmallBannerPlacementId;
}

void BannerAd::load() {
    impl_->loadAd();
}

void BannerAd::setDelegate(BannerAdDelegate* delegate) {
    delegate_ = delegate;
    // The slot is taken even when `delegate` is null; events are then dropped by the null checks
    // below.
    HostCallbacks::sharedInstance()->bannerSlot().set(this);
}

void BannerAd::setVisible(bool visible) {
    eng::GraphNode::setVisible(visible);
    impl_->setVisible(visible);
}

void BannerAd::onEnter() {
    eng::GraphNode::onEnter();
    impl_->setVisible(true);
}

void BannerAd::onExit() {
    // The graph does not draw the native view, so leaving the scene has to hide it explicitly.
    impl_->setVisible(false);
    eng::GraphNode::onExit();
}

void BannerAd::visit(eng::RenderQueue& queue, const eng::Xform& parentWorld) {
    eng::GraphNode::visit(queue, parentWorld);
    eng::Stage* stage = eng::Stage::instance();
    const float f = stage->viewport()->frameSize().h / stage->windowSize().h;
    const eng::P2 origin = toWorld(eng::P2(0.f, 0.f));
    const float w = contentSize().w * scaleX();
    const float h = contentSize().h * scaleY();
    // Y is turned round to count from the top edge: with a window 720 high, origin.y 100, h 250
    // and f 1.5, the top is (720 - 100 - 250) * 1.5 = 555.
    const int frame[4] = {static_cast<int>(origin.x * f),
                          static_cast<int>((stage->windowSize().h - origin.y - h) * f),
                          static_cast<int>(w * f), static_cast<int>(h * f)};
    // The host moves its view only when the frame changes.
    if (frame[0] != frame_[0] || frame[1] != frame_[1] || frame[2] != frame_[2] || frame[3] != frame_[3]) {
        impl_->setFrame(frame[0], frame[1], frame[2], frame[3]);
        for (int i = 0; i < 4; ++i) {
            frame_[i] = frame[i];
        }
    }
}

void BannerAd::onHostBannerAdLoad() {
    if (delegate_ != nullptr) {
        delegate_->bannerDidLoad(this);
    }
}

void BannerAd::onHostBannerAdLoadFailed() {
    if (delegate_ != nullptr) {
        delegate_->bannerDidFail(this);
    }
}

void BannerAd::onHostBannerAdClick() {
    if (delegate_ != nullptr) {
        delegate_->bannerClick(this);
    }
}
