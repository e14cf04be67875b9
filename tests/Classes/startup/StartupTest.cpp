/*
 * Takes the application from launch through splash to home on a loop advanced by hand, and checks
 * the screen and the engine's shared state on the way. Times add up within a test, so a check
 * depends on the steps before it. Further tests cover the texture cleaner, pausing, the host log,
 * window sizes for two screen shapes and the logo container's opacity.
 */
#include <fstream>
#include <sstream>

#include "AppFixture.h"
#include "app/BaseLayer.h"
#include "app/BaseScene.h"
#include "engine/Prefs.h"
#include "engine/render/ImageNode.h"
#include "engine/render/Surface.h"
#include "home/HomeScene.h"
#include "host/desktop/DesktopHost.h"
#include "startup/LaunchLayer.h"
#include "startup/SplashLayer.h"
#include "startup/SplashLogoContainer.h"
#include "storage/AppVersion.h"

namespace app_test {
namespace {

class StartupTest : public AppFixture {};

// A home screen that counts how often it is entered.
class CountingHome : public BaseLayer {
public:
    // Static, because the splash builds the layer through a factory and the test holds no pointer
    // to it; it keeps its value between tests and so is reset before use.
    static int enters;
    void onEnter() override {
        BaseLayer::onEnter();
        ++enters;
    }
};
int CountingHome::enters = 0;

// Reads close to the corner instead of right in it: in a shot 768 rows high this is column 4, row
// 764.
eng::RGBA8 cornerPixel(eng::Bitmap* shot) {
    // Bottom-left corner (rows are top-down).
    return shot->pixel(4, shot->height() - 4);
}

TEST_F(StartupTest, LaunchSplashAndHomeFollowEachOtherOnTime) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(eng::Stage::instance()->viewport()->viewName(), AppDelegate::kViewName);

    loop->seconds(0.5);
    ASSERT_NE(find<LaunchLayer>(running()), nullptr);
    eng::Ptr<eng::Bitmap> launch = screenshot("launch.png");
    ASSERT_TRUE(launch);
    const eng::RGBA8 grass = cornerPixel(launch.get());
    EXPECT_GT(grass.g, grass.r);  // the launch picture's meadow
    EXPECT_GT(grass.g, grass.b);

    loop->seconds(1.0);  // 1.5 s
    SplashLayer* splash = find<SplashLayer>(running());
    ASSERT_NE(splash, nullptr);
    EXPECT_NE(splash->homeScene(), nullptr);  // the home is built while the splash shows
    // Strictly between the limits: at 1.5 s the logos are caught in the middle of a fade.
    EXPECT_GT(splash->logos()->opacity(), 0);
    EXPECT_LT(splash->logos()->opacity(), 255);
    eng::Ptr<eng::Bitmap> splashShot = screenshot("splash.png");
    ASSERT_TRUE(splashShot);
    EXPECT_EQ(cornerPixel(splashShot.get()), eng::RGBA8(255, 255, 255, 255));

    loop->seconds(4.5);  // 6 s
    ASSERT_NE(find<HomeScene>(running()), nullptr);
    // A depth of 1 means the earlier scenes were replaced instead of staying stacked under the
    // home.
    EXPECT_EQ(eng::Stage::instance()->depth(), 1u);
    eng::Ptr<eng::Bitmap> home = screenshot("home.png");
    ASSERT_TRUE(home);
    EXPECT_NE(cornerPixel(home.get()), eng::RGBA8(255, 255, 255, 255));
    EXPECT_NE(cornerPixel(home.get()), grass);
}

TEST_F(StartupTest, TapOnSplashGoesHomeAtOnceAndOnlyOnce) {
    CountingHome::enters = 0;
    eng::SceneRoot* home = nullptr;
    // Has to be set before the splash appears, since the splash builds the home while it shows.
    // Keeping the scene lets the test check that this very one is running.
    SplashLayer::setHomeFactory([&home]() {
        auto* layer = eng::make<CountingHome>();
        home = layer->baseScene();
        return home;
    });
    AppDelegate app;
    app.applicationDidFinishLaunching();
    loop->seconds(1.5);
    ASSERT_NE(find<SplashLayer>(running()), nullptr);

    loop->tap(0, eng::P2(500.f, 400.f));
    loop->frames(1);
    EXPECT_EQ(running(), home);
    EXPECT_EQ(CountingHome::enters, 1);

    // The splash's own timer would have fired at about 5 s.
    loop->seconds(5.0);
    EXPECT_EQ(running(), home);
    EXPECT_EQ(CountingHome::enters, 1);
    EXPECT_EQ(eng::Stage::instance()->depth(), 1u);
}

TEST_F(StartupTest, StartUpSetsSearchPathsPinsTexturesAndRecordsTheVersion) {
    AppDelegate app;
    app.applicationDidFinishLaunching();
    EXPECT_EQ(
        eng::Files::instance()->searchPaths(),
        (std::vector<std::string>{"spritehelper", "graphics/sd/sheets", "graphics/sd", "comics_creator/sd"}));
    EXPECT_EQ(AppDelegate::pinnedTextureCount(), 3u);
    EXPECT_TRUE(TextureCacheCleaner::sharedCleaner()->isEnabled());
    EXPECT_EQ(eng::Stage::instance()->frameInterval(), 1.0 / 60.0);
    EXPECT_TRUE(eng::Prefs::instance()->has(AppVersion::kLatestVersionDefaultsKey));
    // The overlay is the notification node and is running.
    ASSERT_NE(eng::Stage::instance()->overlayNode(), nullptr);
    EXPECT_TRUE(eng::Stage::instance()->overlayNode()->running());
}

TEST_F(StartupTest, PinnedTexturesSurviveTheCleanerWhileUnusedOnesGo) {
    // The missing picture is passed over: two names go in, one texture is pinned.
    AppDelegate::preloadTextures({"ui_assets.png", "no_such_picture.png"});
    EXPECT_EQ(AppDelegate::pinnedTextureCount(), 1u);
    ASSERT_NE(eng::SurfaceCache::instance()->load("splash_logo1.png"), nullptr);
    // Drops references still waiting in the pool, so that the logo counts as unused when the
    // cleaner looks.
    eng::ReleasePool::current().drain();

    TextureCacheCleaner::sharedCleaner()->enable();
    loop->seconds(9.0);
    EXPECT_NE(eng::SurfaceCache::instance()->find("splash_logo1.png"), nullptr);
    // The logo is there after 9 s and gone after 10.5 s, so the sweep falls in between.
    loop->seconds(1.5);
    EXPECT_EQ(eng::SurfaceCache::instance()->find("splash_logo1.png"), nullptr);
    EXPECT_NE(eng::SurfaceCache::instance()->find("ui_assets.png"), nullptr);

    // The cleaner is shared, so it is switched off again for the tests that follow.
    TextureCacheCleaner::sharedCleaner()->disable();
    EXPECT_FALSE(TextureCacheCleaner::sharedCleaner()->isEnabled());
}

TEST_F(StartupTest, BackgroundStopsAndForegroundRestartsTheAnimation) {
    AppDelegate app;
    app.applicationDidEnterBackground();
    EXPECT_FALSE(eng::Stage::instance()->animating());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(eng::Stage::instance()->animating());
}

TEST_F(StartupTest, HostLogRecordsTheStartUpCalls) {
    const std::string log = loop->dir().file("host.log");
    DesktopHostConfig config;
    config.resourceRoot = TARVELO_PACK_DIR;
    config.dataDir = loop->dir().path();
    config.logPath = log;
    // Hides the real environment variables, so that the machine running the test cannot change the
    // host's settings.
    config.getenv = [](const char*) -> const char* { return nullptr; };
    // Must come before the launch, or the start-up calls would not pass through this host and its
    // log.
    HostBridge::sharedInstance()->setBackend(std::make_shared<DesktopHost>(config));

    AppDelegate app;
    app.applicationDidFinishLaunching();
    EXPECT_EQ(AppVersion::versionKey(), AppVersion::getAppVersion() + "_" + AppVersion::getBuildVersion());
    HostBridge::sharedInstance()->setBackend(nullptr);  // flushes and closes the log

    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("getAppVersion"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("getBuildVersion"), std::string::npos) << text.str();
}

class WideStartupTest : public AppFixture {
protected:
    WideStartupTest() : AppFixture(eng::Sz(1920.f, 1080.f)) {}
};

TEST_F(StartupTest, FourByThreeScreenGetsExactlyTheDesignSize) {
    AppDelegate().applicationDidFinishLaunching();
    EXPECT_EQ(eng::Stage::instance()->windowSize(), eng::Sz(1024.f, 768.f));
}

TEST_F(WideStartupTest, WideScreenGrowsOnlyInWidthAndTheLaunchImageCoversIt) {
    AppDelegate().applicationDidFinishLaunching();
    const eng::Sz win = eng::Stage::instance()->windowSize();
    EXPECT_FLOAT_EQ(win.h, 768.f);
    // The height fixes the scale: 1080 / 768 = 1.40625, and 1920 / 1.40625 = 1365.33.
    EXPECT_NEAR(win.w, 1365.33f, 0.01f);
    loop->frames(2);
    LaunchLayer* launch = find<LaunchLayer>(running());
    ASSERT_NE(launch, nullptr);
    ASSERT_NE(launch->image(), nullptr);
    // The picture (1366 x 768) is scaled uniformly to cover the window, its overflow cropped.
    const eng::Box shown = launch->image()->bounds();
    EXPECT_NEAR(shown.minX(), 0.f, 0.5f);
    EXPECT_NEAR(shown.minY(), 0.f, 0.5f);
    EXPECT_NEAR(shown.maxX(), win.w, 0.5f);
    EXPECT_NEAR(shown.maxY(), win.h, 0.5f);
    EXPECT_FLOAT_EQ(launch->image()->scaleX(), launch->image()->scaleY());
}

TEST(SplashLogoContainerTest, OpacityReachesEveryDirectChild) {
    // Declared first so that it is destroyed last, after the container.
    eng::test::Loop loop;
    eng::Ptr<SplashLogoContainer> box = SplashLogoContainer::create();
    eng::GraphNode* a = eng::GraphNode::create();
    eng::GraphNode* b = eng::GraphNode::create();
    box->addChild(a);
    box->addChild(b);
    box->setOpacity(90);
    EXPECT_EQ(box->opacity(), 90);
    EXPECT_EQ(a->opacity(), 90);
    EXPECT_EQ(b->opacity(), 90);
}

}  // namespace
}  // namespace app_test
