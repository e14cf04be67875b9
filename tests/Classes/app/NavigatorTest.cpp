/*
 * Exercises the path from a screen identifier to an opened screen: the navigator asks the access
 * gate where a check applies, then calls the opener registered for that identifier. Most tests
 * replace both ends with lambdas that record into the fixture, so what was asked and what was
 * opened can be compared. The last test uses openers that really push layers and follows the depth
 * of the stage. The navigator is shared, so whatever a test registers has to be cleared
 * afterwards.
 */
#include <string>
#include <vector>

#include "AppFixture.h"
#include "app/BaseLayer.h"
#include "app/FrameServices.h"
#include "app/Navigator.h"
#include "app/ScreenIds.h"
#include "engine/TileFadeTransition.h"
#include "media/RadioLayer.h"
#include "startup/AppScreens.h"
#include "ui/OverlayLayer.h"

namespace app_test {
namespace {

class NavigatorTest : public AppFixture {
protected:
    // The gate and openers registered below capture `this`, while the navigator outlives the
    // fixture, so it is cleared before the fixture is destroyed.
    void TearDown() override {
        navigator->clear();
        AppFixture::TearDown();
    }

    // Records every check the gate is asked for and answers `allow`.
    void gateAnswering(bool allow) {
        navigator->setAccessGate([this, allow](int feature, const ScreenArgs& args) {
            // The feature is recorded before the answer is given, so refused checks appear in the
            // list as well.
            checks.push_back(feature);
            origins.push_back(args.origin);
            return allow;
        });
    }
    void registerCounting(ScreenId id) {
        // Returning true reports the screen as opened, and the navigator's open() is expected to
        // pass that on to its caller.
        navigator->registerScreen(id, [this](const ScreenArgs& args) {
            ++opened;
            lastUrl = args.url;
            return true;
        });
    }

    Navigator* navigator = Navigator::sharedNavigator();
    std::vector<int> checks;
    std::vector<eng::GraphNode*> origins;
    int opened = 0;
    std::string lastUrl;
};

TEST_F(NavigatorTest, EveryIdentifierHasANameThatReadsBackToIt) {
    for (ScreenId id : ScreenIds::all()) {
        const std::string name = ScreenIds::name(id);
        SCOPED_TRACE(name);
        ASSERT_FALSE(name.empty());
        // Starts from a fixed identifier, so a lookup that writes nothing fails the comparison for
        // every other one.
        ScreenId back = ScreenId::Home;
        EXPECT_TRUE(ScreenIds::fromName(name, back));
        EXPECT_EQ(back, id);
    }
    ScreenId untouched = ScreenId::Tools;
    // Matching is exact: an empty string, a capital, a trailing space or an extra character all
    // fail, and a failed lookup must leave the output as it was.
    for (const char* bad : {"", "Home", "comics_gallery", "home ", "tools2"}) {
        EXPECT_FALSE(ScreenIds::fromName(bad, untouched)) << bad;
    }
    EXPECT_EQ(untouched, ScreenId::Tools);
}

TEST_F(NavigatorTest, TheStartUpOpensToolsAndRadioAndPutsThePanelOnTheOverlay) {
    AppScreens::install();
    EXPECT_TRUE(navigator->isAvailable(ScreenId::Tools));
    EXPECT_TRUE(navigator->isAvailable(ScreenId::Radio));
    RadioLayer* radio = RadioLayer::sharedInstance();
    ASSERT_NE(radio, nullptr);
    EXPECT_EQ(FrameServices::radioPanel(), radio);
    EXPECT_EQ(radio->parent(), OverlayLayer::sharedInstance());
    EXPECT_EQ(radio->z(), AppScreens::kRadioPanelZ);
    // The launch and splash screens' wish reaches the panel.
    FrameServices::setRadioOverlayVisible(false);
    EXPECT_FALSE(radio->visible());
    FrameServices::setRadioOverlayVisible(true);
    EXPECT_TRUE(radio->visible());
}

TEST_F(NavigatorTest, TheDoorsCheckBeforeOpeningAndARefusalOpensNothing) {
    // Each row gives the screen, the feature passed in the arguments and the gate's answer, then
    // the features the gate should be asked about and how often the opener should run.
    struct Case {
        ScreenId id;
        int argsFeature;
        bool allow;
        std::vector<int> checks;
        int opened;
    };
    const Case cases[] = {
        {ScreenId::Tools, ScreenIds::kNoAccessCheck, false, {}, 1},  // no check of its own
        {ScreenId::OnlineWorld, ScreenIds::kNoAccessCheck, true, {2}, 1},
        {ScreenId::OnlineWorld, ScreenIds::kNoAccessCheck, false, {2}, 0},
        {ScreenId::DailyComic, ScreenIds::kNoAccessCheck, false, {7}, 0},
        {ScreenId::WebPage, 15, true, {15}, 1},  // the page's own check
        {ScreenId::WebPage, 14, false, {14}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ScreenIds::name(c.id)) + " feature " + std::to_string(c.argsFeature));
        // Drops the gate and opener of the previous row, so the counts below belong to this row
        // alone.
        navigator->clear();
        checks.clear();
        opened = 0;
        gateAnswering(c.allow);
        registerCounting(c.id);
        ScreenArgs args;
        args.accessFeature = c.argsFeature;
        args.url = "http://127.0.0.1/page";
        // For a refused OnlineWorld the gate sees {2}, the opener runs 0 times and open() returns
        // false. Tools opens even though the gate would refuse, because the gate is not asked.
        EXPECT_EQ(navigator->open(c.id, args), c.opened == 1);
        EXPECT_EQ(checks, c.checks);
        EXPECT_EQ(opened, c.opened);
    }
    EXPECT_EQ(lastUrl, "http://127.0.0.1/page");
}

TEST_F(NavigatorTest, AScreenNobodyRegisteredStillRunsItsCheckAndOpensNothing) {
    gateAnswering(true);
    EXPECT_FALSE(navigator->isAvailable(ScreenId::DailyComic));
    EXPECT_FALSE(navigator->open(ScreenId::DailyComic));
    // The check comes before the lookup of an opener: the gate was asked about feature 7 although
    // there was nothing to open.
    EXPECT_EQ(checks, (std::vector<int>{7}));

    // Registering makes it available; registering nothing takes it away again.
    registerCounting(ScreenId::DailyComic);
    EXPECT_TRUE(navigator->isAvailable(ScreenId::DailyComic));
    // A null opener counts as no opener at all, so open() returns false instead of calling it.
    navigator->registerScreen(ScreenId::DailyComic, nullptr);
    EXPECT_FALSE(navigator->isAvailable(ScreenId::DailyComic));
    EXPECT_FALSE(navigator->open(ScreenId::DailyComic));
    EXPECT_EQ(opened, 0);
}

TEST_F(NavigatorTest, ScreensArePushedWithTheirTransitionAndGoHomeReturnsToTheRoot) {
    eng::SceneRoot* root = loop->start();
    // The home opener as the start-up registers it when the home is at the bottom of the stack.
    navigator->registerScreen(ScreenId::Home, [](const ScreenArgs&) {
        eng::Stage::instance()->popToRoot();
        return true;
    });
    navigator->registerScreen(ScreenId::Tools,
                              [](const ScreenArgs&) { return Navigator::push(eng::make<BaseLayer>()); });
    navigator->registerScreen(ScreenId::Catalogue,
                              [](const ScreenArgs&) { return Navigator::push(eng::make<BaseLayer>()); });

    ASSERT_TRUE(navigator->open(ScreenId::Tools));
    // One frame in, the running scene is still the transition; the 0.6 s that follow let it finish
    // before the next screen is pushed.
    loop->frames(1);
    EXPECT_NE(dynamic_cast<eng::TileFadeTransition*>(running()), nullptr);
    loop->seconds(0.6);
    ASSERT_TRUE(navigator->open(ScreenId::Catalogue));
    loop->seconds(0.6);
    // The root, Tools and Catalogue make three scenes. Going home drops the upper two in one step
    // and brings back the same root object.
    EXPECT_EQ(eng::Stage::instance()->depth(), 3u);
    EXPECT_NE(find<BaseLayer>(running()), nullptr);

    EXPECT_TRUE(navigator->goHome());
    loop->frames(1);
    EXPECT_EQ(eng::Stage::instance()->depth(), 1u);
    EXPECT_EQ(running(), root);
    // A null layer is refused with false by both calls.
    EXPECT_FALSE(Navigator::push(nullptr));
    EXPECT_FALSE(Navigator::replace(nullptr));
}

}  // namespace
}  // namespace app_test
