/*
 * Tests BannerAd with a fake host in place of the Android side. Calls from the banner to the host
 * are recorded as text lines, and calls from the host to the banner go through the listener slot
 * of HostCallbacks to a recording delegate. Between them the tests cover the choice of placement
 * by size, the conversion of the frame to host coordinates, hiding on removal, and which banner
 * owns the single slot. The fake host and the settings are process-wide, so each test installs
 * them first and takes them out again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Classes/host/FakeHost.h"
#include "economy/BannerAd.h"
#include "economy/BannerAdDelegate.h"
#include "engine/Ptr.h"
#include "engine/SceneRoot.h"
#include "engine/Stage.h"
#include "engine/testing/Loop.h"
#include "host/HostBridge.h"
#include "host/HostCallbacks.h"
#include "host/HostClasses.h"
#include "service/DeploymentSettings.h"

namespace {

// Keeps the events in order of arrival, so a test can check their sequence as well as that a
// delegate heard nothing.
class RecordingBannerDelegate : public BannerAdDelegate {
public:
    void bannerDidLoad(BannerAd*) override { events.push_back("load"); }
    void bannerDidFail(BannerAd*) override { events.push_back("fail"); }
    void bannerClick(BannerAd*) override { events.push_back("click"); }
    std::vector<std::string> events;
};

// A banner over a fake host banner on a 1024 x 768 window whose frame buffer is as high as the design.
class BannerAdTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace C = HostClasses;
        host->factory("createBannerAd", C::kCreateBannerAd, C::kBannerAd);
        host->factory("getAndroidUtils", C::kGetAndroidUtils, C::kAndroidUtils);
        host->on(C::kActivity, "removeBannerAd", C::kRemoveBannerAd,
                 [](const std::vector<HostValue>&) { return HostValue(); });
        // Reads the fixture's field at the time of the call, so a test may change the density
        // before it creates a banner.
        host->on(C::kAndroidUtils, "getDensity", C::kFloatQuery,
                 [this](const std::vector<HostValue>&) { return HostValue::ofFloat(density); });
        for (const char* method :
             {"fromNativeSetPlacementId", "fromNativeSetVisible", "fromNativeSetFrame", "fromNativeLoadAd"}) {
            const std::string m = method;
            const char* descriptor = m == "fromNativeSetPlacementId" ? C::kStringArg
                                     : m == "fromNativeSetVisible"   ? C::kBoolArg
                                     : m == "fromNativeSetFrame"     ? C::kFrameArgs
                                                                     : C::kVoid;
            // Writes a call as the method name followed by its arguments, separated by spaces, as
            // in "fromNativeSetFrame 100 468 300 250". Arguments that are neither text nor
            // booleans are read as integers.
            host->on(C::kBannerAd, method, descriptor, [this, m](const std::vector<HostValue>& a) {
                std::string line = m;
                for (const HostValue& v : a) {
                    line += " " + (v.kind() == HostValue::Kind::kString ? v.asString()
                                   : v.kind() == HostValue::Kind::kBool
                                       ? std::string(v.asBool() ? "true" : "false")
                                       : std::to_string(v.asInt()));
                }
                bannerCalls.push_back(line);
                return HostValue();
            });
        }
        HostBridge::sharedInstance()->setBackend(host);
        // The four ids differ only in their last character, so the recorded call tells which
        // placement was chosen.
        DeploymentSettings::Values values;
        values.bigBannerPlacementId = "000000000000000b";
        values.mediumBannerPlacementId = "000000000000000m";
        values.smallBannerPlacementId = "000000000000000s";
        values.xSmallBannerPlacementId = "000000000000000x";
        DeploymentSettings::sharedSettings()->setValues(values);
        scene = loop.start();
    }
    void TearDown() override {
        // A frame runs while the host is still installed, so that banners released by it can still
        // make their last calls; only then are the slot and the backend cleared.
        loop.frames(1);
        HostCallbacks::sharedInstance()->bannerSlot().reset();
        HostBridge::sharedInstance()->setBackend(nullptr);
        DeploymentSettings::sharedSettings()->setValues(DeploymentSettings::Values());
    }
    // Matches a whole line, arguments included, but says nothing about how often or in which order
    // it was called.
    bool called(const std::string& line) const {
        return std::find(bannerCalls.begin(), bannerCalls.end(), line) != bannerCalls.end();
    }

    std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>();
    float density = 2.f;
    std::vector<std::string> bannerCalls;
    eng::test::Loop loop;
    eng::SceneRoot* scene = nullptr;
};

TEST_F(BannerAdTest,
       AtDensityTwoTheBannerMeasuresOneHundredFiftyByOneHundredTwentyFiveAndTakesTheSmallPlacement) {
    eng::Ptr<BannerAd> banner(BannerAd::create());
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->contentSize(), eng::Sz(300.f, 250.f));
    // At density 2 the 300 x 250 pixels are 150 x 125 points: enough for the small placement at
    // 135 x 110, too little for the medium one at 210 x 175.
    EXPECT_EQ(banner->placement(), BannerAd::kPlacementSmall);
    EXPECT_TRUE(called("fromNativeSetPlacementId 000000000000000s"));
}

struct PlacementCase {
    float w, h;
    BannerAd::Placement placement;
};

TEST_F(BannerAdTest, ThePlacementFollowsTheSizeInPoints) {
    // Both sides have to reach a step's minimum. At 300 x 244 the height is one short of 245, so
    // the result is medium; at 209 x 300 the width is one short of 210, so it is small despite the
    // height.
    const PlacementCase cases[] = {
        {300, 250, BannerAd::kPlacementBig},    {295, 245, BannerAd::kPlacementBig},
        {300, 244, BannerAd::kPlacementMedium}, {210, 175, BannerAd::kPlacementMedium},
        {209, 300, BannerAd::kPlacementSmall},  {135, 110, BannerAd::kPlacementSmall},
        {134, 110, BannerAd::kPlacementXSmall}};
    for (const PlacementCase& c : cases) {
        EXPECT_EQ(BannerAd::placementFor(c.w, c.h), c.placement) << c.w << "x" << c.h;
    }
}

TEST_F(BannerAdTest, TheFrameIsInPixelsFromTheTopLeftAndLeavingTheSceneHidesTheHostView) {
    BannerAd* banner = BannerAd::create();
    banner->setPosition(100.f, 50.f);
    scene->addChild(banner);
    loop.frames(1);
    EXPECT_TRUE(called("fromNativeSetVisible true"));
    // The host counts y from the top edge down to the banner's top: 768 - 50 - 250 = 468. The x
    // stays 100, so the banner's position is its lower left corner.
    EXPECT_TRUE(called("fromNativeSetFrame 100 468 300 250"));
    // Emptied so that the comparison below proves that removal makes exactly one host call, at
    // once and without waiting for a frame.
    bannerCalls.clear();
    banner->removeFromParent();
    EXPECT_EQ(bannerCalls, (std::vector<std::string>{"fromNativeSetVisible false"}));
}

TEST_F(BannerAdTest, TheHostsCallbacksReachTheLastRegisteredDelegateAndAnOldBannerCannotUnregisterIt) {
    // The delegates are declared before the banners and so outlive them; the banners are given
    // plain pointers to them.
    RecordingBannerDelegate first;
    RecordingBannerDelegate second;
    eng::Ptr<BannerAd> older(BannerAd::create());
    older->setDelegate(&first);
    {
        eng::Ptr<BannerAd> newer(BannerAd::create());
        newer->setDelegate(&second);
        older = nullptr;  // destroyed while the newer one holds the slot
        loop.frames(1);
        // The older banner's destruction must clear the slot only if the slot is still its own;
        // clearing it regardless would cut off the newer banner.
        ASSERT_EQ(HostCallbacks::sharedInstance()->bannerSlot().get(), newer.get());
        HostBannerListener* slot = HostCallbacks::sharedInstance()->bannerSlot().get();
        slot->onHostBannerAdLoad();
        slot->onHostBannerAdLoadFailed();
        slot->onHostBannerAdClick();
        EXPECT_EQ(second.events, (std::vector<std::string>{"load", "fail", "click"}));
        EXPECT_TRUE(first.events.empty());
        newer->load();
        EXPECT_TRUE(called("fromNativeLoadAd"));
    }
    loop.frames(1);
    // Once the banner that holds the slot is gone, the slot must be empty, or a late host callback
    // would reach a destroyed object.
    EXPECT_EQ(HostCallbacks::sharedInstance()->bannerSlot().get(), nullptr);
}

}  // namespace
