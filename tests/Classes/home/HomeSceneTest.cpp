/*
 * Runs the whole home screen on a simulated clock: session start, world loading, the rise of the
 * loading screen, hotspots, news board, banner, quick menu and credits tab. The fixture writes a
 * small world to a temporary folder; most tests then call makeHome, loadWorld and let 2.5 seconds
 * pass, because touches are ignored until the world has finished rising. Results are read from the
 * home itself and from records kept by the account fixture, such as the dialogs presented, the
 * events logged and the requests sent. The scene owns the home, so a test that makes it go away
 * must also clear the fixture's pointer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Classes/account/AccountTestSupport.h"
#include "HomeFixture.h"
#include "account/AccessControl.h"
#include "account/DialogLoginHandler.h"
#include "account/PasswordCache.h"
#include "account/PromptLoginDialog.h"
#include "account/Session.h"
#include "account/SessionManager.h"
#include "app/FrameServices.h"
#include "app/LoadingLayer.h"
#include "app/Navigator.h"
#include "app/RadioPanel.h"
#include "economy/BannerAd.h"
#include "engine/PointerListener.h"
#include "engine/SceneRoot.h"
#include "engine/render/Bitmap.h"
#include "engine/render/ImageNode.h"
#include "engine/render/Renderer.h"
#include "home/AboutNode.h"
#include "home/HomeParallax.h"
#include "home/HomeScene.h"
#include "home/ParallaxButtonTrigger.h"
#include "home/ParallaxLoadingLayer.h"
#include "home/ParallaxSessionLabel.h"
#include "home/QuickAccessMenu.h"
#include "host/HostClasses.h"
#include "profile/ParentalControlDialog.h"
#include "minigames/MinigamesMenuTransitionLayer.h"
#include "scenedoc/CustomLHLoader.h"
#include "scenekit/DocParallax.h"
#include "scenekit/LHSprite.h"
#include "service/URLsManager.h"
#include "startup/AppScreens.h"
#include "storage/AppSettings.h"
#include "storage/UsersDAO.h"
#include "ui/MessageDialog.h"
#include "webviews/NativeWebViewScene.h"

namespace {

// The home over a small world with the sign, hotspots of every kind and the news board, on the
// service stand-in, with a simulated clock.
class HomeSceneTest : public accounttest::AccountFixture {
protected:
    // The base fixture goes first, since the rest builds on its services. The fixed seed makes
    // random choices repeat from run to run, and the empty search paths keep file lookups inside
    // the temporary folder. A test may overwrite world.plhs as long as it does so before makeHome.
    void SetUp() override {
        AccountFixture::SetUp();
        AccessControl::installNavigationGate();
        eng::Rand::seed(3);
        hometest::writeSheet(loop.dir().file("sheet.png"));
        eng::Files::instance()->setPackageRoot(loop.dir().path() + "/");
        eng::Files::instance()->setSearchPaths({});
        hometest::writeWorld(loop.dir().file("world.plhs"), {{"near",
                                                              1,
                                                              {{"mg1_4", 512, 384},
                                                               {"fg1_2", 150, 600, 100, 64},
                                                               {"radio", 700, 600},
                                                               {"radio_music_animation", 700, 500},
                                                               {"world_access", 900, 600},
                                                               {"last_comic", 300, 200},
                                                               {"news_placeholder", 600, 200, 200, 100}}}});
    }
    // The order matters: the home leaves its scene first and one frame lets that settle, then the
    // shared objects are reset so that nothing reaches the next test. The surface cache is cleared
    // after its pending work has ended, and the base fixture closes last.
    void TearDown() override {
        // Null when a test built no home in the scene or has already lost it; a stale pointer here
        // would be used after the object is gone.
        if (home != nullptr) {
            home->removeFromParent();
            home = nullptr;
        }
        loop.frames(1);
        AccessControl::setLanguageCodeProvider(nullptr);
        Navigator::sharedNavigator()->clear();
        eng::SurfaceCache::instance()->waitIdle(5.0);
        eng::SurfaceCache::instance()->clear();
        AccountFixture::TearDown();
    }

    void addUser(const std::string& name) {
        ProfileDTO profile;
        profile.username = name;
        // An ASSERT in a helper returns from the helper alone; the calling test goes on with its
        // next line.
        ASSERT_TRUE(UsersDAO().insertUser(profile));
    }
    // Leaves `name` as the user of the latest session, with no session running.
    void lastSessionOf(const std::string& name) {
        // The anonymous user needs no stored profile. Any other name is inserted as a user before
        // its session starts.
        if (name == Session::kAnonymousUsername) {
            SessionManager::startAnonymousSession();
        } else {
            addUser(name);
            LoginDTO record;
            record.profile.username = name;
            record.accessToken = "t";
            ASSERT_NE(SessionManager::startSession(record), nullptr);
        }
        // Ending the session leaves the name behind as the last one used, which is what the home
        // looks at when it is created.
        SessionManager::instance()->endSession();
    }

    void makeHome() {
        scene = loop.start();
        // The loading document does not exist here, so the loading layer comes up without scenery
        // or progress bar. Tests that need those use the resource pack.
        home = HomeScene::create(loop.dir().file("world.plhs"), loop.dir().file("no_loading.plhs"));
        ASSERT_NE(home, nullptr);
        scene->addChild(home);
    }
    // Up to the end of the world's load: the world waits below the window.
    void loadWorld() {
        ASSERT_TRUE(loop.until(
            [&] {
                // Waiting for the image work in real time keeps the simulated frames from running
                // out before the surfaces are ready.
                eng::SurfaceCache::instance()->waitIdle(5.0);
                return home->getParallax()->isLoaded();
            },
            60));
    }
    // False when no session is running, so it can be used without a null check.
    bool currentIs(const std::string& name) const {
        Session* s = SessionManager::instance()->currentSession();
        return s != nullptr && s->getUsername() == name;
    }
    old::LHSprite* sprite(const std::string& name) const {
        return home->getParallax()->getLoader()->spriteWithUniqueName(name);
    }
    eng::P2 centreOf(const std::string& name) const {
        old::LHSprite* s = sprite(name);
        // The point lies a quarter of the way along the sprite and halfway up: a sprite of 100 by
        // 64 gives (25, 32) in its own space, which is then turned into world coordinates for a
        // tap.
        return s->toWorld(eng::P2(s->contentSize().w * 0.25f, s->contentSize().h * 0.5f));
    }

    eng::test::Loop loop;
    eng::SceneRoot* scene = nullptr;
    HomeScene* home = nullptr;
};

TEST_F(HomeSceneTest, TheLoadingScreenRisesAwayWithTheWorldAtFourHundredPointsPerSecond) {
    makeHome();
    EXPECT_TRUE(currentIs(Session::kAnonymousUsername));
    EXPECT_EQ(home->getSessionLabel()->text(), "INICIAR SESIÓN");
    loadWorld();
    ASSERT_NE(home->getLoadingLayer(), nullptr);
    EXPECT_FLOAT_EQ(home->getLoadingLayer()->getProgress(), 0.f);  // no bar without its sprites
    EXPECT_FALSE(home->getHomeTouchListener()->enabled());
    EXPECT_FALSE(home->getParallax()->getTouchListener()->enabled());
    const float start = home->getParallax()->positionY();
    // The world starts one window height down, at -768. One frame of rise, 400 / 60 or about 6.7
    // points, may already have passed when the load is noticed.
    EXPECT_LE(start, -768.f + 400.f / 60.f);

    // Touches while it rises do nothing.
    loop.tap(1, centreOf("fg1_2"));
    loop.seconds(1.0);
    const float risen = home->getParallax()->positionY() - start;
    // The accepted range is 400 to about 426.7 points: one second of travel plus up to four
    // frames, as the load and the clock need not fall on the same frame.
    EXPECT_NEAR(risen, 400.f + 400.f / 60.f * 2, 400.f / 60.f * 2);
    ASSERT_NE(home->getLoadingLayer(), nullptr);
    // The loading layer has to travel with the world, or a gap would open between them.
    EXPECT_NEAR(home->getLoadingLayer()->positionY(), risen, 400.f / 60.f * 2);

    // About 368 points are left, which take roughly 0.92 seconds, so the rise ends within this
    // second.
    loop.seconds(1.0);
    EXPECT_EQ(home->getParallax()->positionY(), 0.f);
    EXPECT_EQ(home->getLoadingLayer(), nullptr);
    EXPECT_TRUE(home->getHomeTouchListener()->enabled());
    EXPECT_TRUE(home->getParallax()->getTouchListener()->enabled());
    // The tap made during the rise must not have been kept and acted on later.
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_FALSE(home->isAutoLoginRunning());
    EXPECT_EQ(LoadingLayer::current(), nullptr);
}

TEST_F(HomeSceneTest, NoUserOrTheAnonymousUserAsTheLastSessionStartsTheAnonymousSession) {
    // The empty name stands for a device where no session was ever started, so nothing is prepared
    // for it.
    for (const std::string& last : {std::string(), std::string(Session::kAnonymousUsername)}) {
        if (!last.empty()) {
            lastSessionOf(last);
        }
        // This home is never put in a scene: the choice of session is made during creation. The
        // pointer releases it at the end of each round.
        eng::Ptr<HomeScene> made(HomeScene::create(loop.dir().file("world.plhs"), ""));
        ASSERT_TRUE(made);
        EXPECT_FALSE(made->isAutoLoginRunning());
        EXPECT_TRUE(currentIs(Session::kAnonymousUsername));
        // The next round must begin with no session running, or its check could pass on the
        // session left by this one.
        SessionManager::instance()->endSession();
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HomeSceneTest, ALastUserWithoutACachedPasswordStartsTheAnonymousSessionAtOnce) {
    lastSessionOf("ana");
    eng::Ptr<HomeScene> made(HomeScene::create(loop.dir().file("world.plhs"), ""));
    ASSERT_TRUE(made);
    EXPECT_FALSE(made->isAutoLoginRunning());
    EXPECT_TRUE(currentIs(Session::kAnonymousUsername));
    EXPECT_EQ(LoadingLayer::current(), nullptr);
    // Without a password there is nothing to send, so the fallback must not contact the server.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HomeSceneTest, ALastUserWithACachedPasswordLogsInAutomaticallyAndTheLabelShowsTheName) {
    lastSessionOf("ana");
    // The saved password is the one difference from the test above, and it is enough to turn the
    // start into a log-in.
    ASSERT_TRUE(PasswordCache::save("ana", "pw1"));
    eng::Ptr<HomeScene> made(HomeScene::create(loop.dir().file("world.plhs"), ""));
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->isAutoLoginRunning());
    ASSERT_TRUE(testframes::frameUntil([&] { return !made->isAutoLoginRunning(); }));
    EXPECT_TRUE(currentIs("ana"));
    EXPECT_EQ(made->getSessionLabel()->text(), "ana");
    EXPECT_EQ(events, (std::vector<std::string>{"usuario|login ok|"}));
}

TEST_F(HomeSceneTest, AnAutomaticLoginStillRunningAfterTheSlideKeepsTheIndicatorUntilItEnds) {
    makeHome();
    // The start is reported by hand with no real log-in behind it, so the test decides when it
    // ends. The anonymous session from makeHome stays in place meanwhile.
    home->onAutoLoginStarted(nullptr);
    loadWorld();
    // The rise takes 768 / 400 = 1.92 seconds, so after 2.5 the indicator can be there only
    // because of the pending log-in.
    loop.seconds(2.5);
    EXPECT_NE(LoadingLayer::current(), nullptr);
    // A failed log-in must also take the indicator away; the home then stays with the anonymous
    // session.
    home->onAutoLoginFinished(nullptr, false);
    loop.seconds(1.0);
    EXPECT_EQ(LoadingLayer::current(), nullptr);
    EXPECT_FALSE(home->isAutoLoginRunning());
    EXPECT_TRUE(currentIs(Session::kAnonymousUsername));
}

TEST_F(HomeSceneTest, TheSignOpensTheLoginDialogOrTheUserSelection) {
    makeHome();
    loadWorld();
    loop.seconds(2.5);
    ASSERT_NE(home->getSessionLabel()->parent(), nullptr);
    // With no stored users the sign leads straight to the log-in dialog. It also sets the flag
    // that asks for the profile once the log-in is done.
    loop.tap(1, centreOf("fg1_2"));
    EXPECT_TRUE(home->isProfileAfterLogin());
    ASSERT_EQ(presenter.shown, (std::vector<std::string>{"login"}));

    // A finished dialog log-in clears the profile flag; the prompt's log-in opens without it.
    home->getDialogLoginHandler()->onDialogDismiss(home->getDialogLoginHandler()->shownDialog());
    home->onDialogLoginFinished(nullptr, false);
    EXPECT_FALSE(home->isProfileAfterLogin());
    // One stored user is enough to change what the log-in opens: the user selection in place of
    // the dialog.
    addUser("bob");
    presenter.shown.clear();
    EXPECT_TRUE(home->onPromptLoginDialogClickLogin(nullptr));
    // The click is accepted at once, but the next dialog appears on a later frame, so nothing may
    // be shown yet.
    EXPECT_TRUE(presenter.shown.empty());
    loop.frames(2);
    EXPECT_FALSE(home->isProfileAfterLogin());
    EXPECT_EQ(presenter.shown, (std::vector<std::string>{"users: bob"}));
}

TEST_F(HomeSceneTest, HotspotsNotOfferedInPortugueseAreHiddenOrLeftWithoutATrigger) {
    for (const char* language : {"es", "pt"}) {
        SCOPED_TRACE(language);
        const bool portuguese = std::string(language) == "pt";
        // Set before makeHome, so that the whole creation and load of this round run in one
        // language.
        AccessControl::setLanguageCodeProvider([language] { return std::string(language); });
        if (home != nullptr) {
            // The first round's home has to leave its scene before makeHome replaces the pointer,
            // as TearDown removes only the last one.
            home->removeFromParent();
        }
        makeHome();
        loadWorld();
        EXPECT_EQ(sprite("radio")->visible(), !portuguese);
        EXPECT_EQ(sprite("radio_music_animation")->visible(), !portuguese);
        EXPECT_EQ(sprite("last_comic")->visible(), !portuguese);
        EXPECT_TRUE(sprite("world_access")->visible());
        std::vector<int> ids;
        // The comparison includes the order, which follows the sprites in the world file: sign 1,
        // radio 14, world 2, daily comic 4 and news board 15. The radio's animation sprite adds no
        // trigger of its own.
        for (ParallaxTouchableTrigger* t : home->getParallax()->getTouchableTriggers()) {
            ids.push_back(t->getId());
        }
        // Sign, world (anonymous: needs a session, so it keeps its trigger), news board; radio and the
        // daily comic only in Spanish.
        const std::vector<int> expected =
            portuguese ? std::vector<int>{1, 2, 15} : std::vector<int>{1, 14, 2, 4, 15};
        EXPECT_EQ(ids, expected);
    }
}

TEST_F(HomeSceneTest, TheNewsBoardTakesOnlyFreeNodesCentredAndFitted) {
    makeHome();
    loadWorld();
    eng::GraphNode* board = home->getNewsBoard();
    ASSERT_NE(board->parent(), nullptr);
    // The board takes its size from the placeholder sprite in the world file.
    EXPECT_EQ(board->contentSize(), eng::Sz(200.f, 100.f));

    eng::GraphNode* picture = eng::GraphNode::create();
    picture->setContentSize(eng::Sz(400.f, 100.f));
    // Fitting uses the tighter side: 200 / 400 = 0.5 against 100 / 100 = 1, so the picture is
    // halved and centred at (100, 50).
    home->setNewsContent(picture, true);
    EXPECT_EQ(picture->parent(), board);
    EXPECT_FLOAT_EQ(picture->scale(), 0.5f);
    EXPECT_EQ(picture->position(), eng::P2(100.f, 50.f));

    eng::GraphNode* elsewhere = eng::GraphNode::create();
    scene->addChild(elsewhere);
    // A node that already has a parent is refused, and the refusal must leave the present picture
    // where it is.
    home->setNewsContent(elsewhere, false);
    EXPECT_EQ(elsewhere->parent(), scene);
    EXPECT_EQ(picture->parent(), board);

    eng::GraphNode* banner = eng::GraphNode::create();
    banner->setContentSize(eng::Sz(300.f, 300.f));
    // With fitting off the scale stays at 1 even though 300 by 300 is larger than the board. The
    // new node replaces the picture, hence the single child.
    home->setNewsContent(banner, false);
    EXPECT_FLOAT_EQ(banner->scale(), 1.f);
    EXPECT_EQ(board->childCount(), 1u);
}

TEST_F(HomeSceneTest, TheWorldNeedsALoggedInUserAndOffersTheLogin) {
    makeHome();
    loadWorld();
    loop.seconds(2.5);
    loop.tap(1, centreOf("world_access"));
    bool prompted = false;
    // The prompt is added to the home itself and not through the presenter, so it is looked for by
    // type among the children.
    for (eng::GraphNode* child : home->children()) {
        prompted = prompted || dynamic_cast<PromptLoginDialog*>(child) != nullptr;
    }
    EXPECT_TRUE(prompted);
    // The click is logged even though the anonymous user is stopped at the prompt.
    EXPECT_EQ(events, (std::vector<std::string>{"usuario|click|mmo"}));
}

// A feature screen of this test only: the home opens it by identifier and it knows only the navigator.
class ToolsStandIn : public BaseLayer {
public:
    // Returns whether the navigator could go back to the home.
    bool backToTheHub() { return Navigator::sharedNavigator()->goHome(); }
};

TEST_F(HomeSceneTest, AHotspotOpensItsScreenByIdentifierAndTheScreenGoesBackHome) {
    // Replaces the world written in SetUp, before makeHome reads it.
    hometest::writeWorld(
        loop.dir().file("world.plhs"),
        {{"near", 1, {{"mg1_4", 512, 384}, {"fg1_2", 150, 600, 100, 64}, {"tarvitools", 600, 400}}}});
    AppScreens::install();
    ToolsStandIn* tools = nullptr;
    // Registered after AppScreens::install, so that install cannot put another screen in its
    // place. The lambda keeps the pointer it pushes, which tells the test both that it was opened
    // and where it sits.
    Navigator::sharedNavigator()->registerScreen(ScreenId::Tools, [&tools](const ScreenArgs&) {
        tools = eng::make<ToolsStandIn>();
        return Navigator::push(tools);
    });
    makeHome();
    loadWorld();
    loop.seconds(2.5);
    ASSERT_TRUE(AppScreens::homeReady());
    EXPECT_EQ(AppScreens::home(), home);

    loop.tap(1, centreOf("tarvitools"));
    // The tap opens the screen synchronously; the time that follows is for the transition between
    // scenes.
    ASSERT_NE(tools, nullptr);
    loop.seconds(0.6);
    // The screen is pushed over the home, which stays on the stack and merely stops running. That
    // is why going back finds the same scene and the same home.
    EXPECT_EQ(eng::Stage::instance()->depth(), 2u);
    EXPECT_EQ(tools->parent(), eng::Stage::instance()->running());
    EXPECT_FALSE(home->running());

    EXPECT_TRUE(tools->backToTheHub());
    loop.frames(1);
    EXPECT_EQ(eng::Stage::instance()->depth(), 1u);
    EXPECT_EQ(eng::Stage::instance()->running(), scene);
    EXPECT_TRUE(home->running());

    // The log-in by identifier is the sign's own dialog over the hub.
    EXPECT_TRUE(Navigator::sharedNavigator()->open(ScreenId::Login));
    EXPECT_EQ(presenter.shown, (std::vector<std::string>{"login"}));
    EXPECT_TRUE(home->isProfileAfterLogin());
}

TEST_F(HomeSceneTest, TheRadioHotspotPlaysAndOpensThePanelThatTheLoadingScreenHides) {
    // Records the calls that matter here, in order. setPanelVisible is left out of the record
    // because the checks do not depend on it.
    struct Panel : RadioPanel {
        void playAndOpen() override { calls.push_back("play and open"); }
        void hidePanel(bool hidden, bool) override { calls.push_back(hidden ? "hide" : "show"); }
        void setPanelVisible(bool) override {}
        std::vector<std::string> calls;
    } panel;
    hometest::writeWorld(
        loop.dir().file("world.plhs"),
        {{"near", 1, {{"mg1_4", 512, 384}, {"fg1_2", 150, 600, 100, 64}, {"radio", 600, 400}}}});
    AppScreens::install();
    RadioPanel* installed = FrameServices::radioPanel();
    // The recorder must be in place before the home is made, as the loading screen already hides
    // the panel while the world loads.
    FrameServices::setRadioPanel(&panel);
    makeHome();
    loadWorld();
    loop.seconds(2.5);
    ASSERT_TRUE(AppScreens::homeReady());
    loop.tap(1, centreOf("radio"));
    loop.frames(2);
    // FrameServices holds the address of a local object, so the earlier panel goes back before
    // this one leaves scope.
    FrameServices::setRadioPanel(installed);
    ASSERT_FALSE(panel.calls.empty());
    // The tap comes after the rise, so its call must be the last one, following the hide and the
    // show.
    EXPECT_EQ(panel.calls.back(), "play and open");
    // While the loading screen covered the world the panel was out of sight, and came back after it.
    EXPECT_NE(std::find(panel.calls.begin(), panel.calls.end(), "hide"), panel.calls.end());
    EXPECT_NE(std::find(panel.calls.begin(), panel.calls.end(), "show"), panel.calls.end());
}

TEST_F(HomeSceneTest, TheWebHotspotsOpenTheirPagesInTheViewerAndVolverComesBackHome) {
    DeploymentSettings::Values values = standInSettings(server.base());
    values.musicChannelUrl = server.base() + "/web/musica";
    values.videoChannelUrl = server.base() + "/web/videos";
    values.secondPlaylistUrl = server.base() + "/web/lista2";
    values.cinemaSiteUrl = server.base() + "/web/cine";
    values.rocaflinSiteUrl = server.base() + "/web/rocaflin";
    // The addresses must be in force before the screens are installed and the home is made. Each
    // has its own path, so a mix-up between two hotspots would show in the viewer's URL.
    useSettings(values);
    AppScreens::install();
    makeHome();
    loadWorld();
    loop.seconds(2.5);
    ASSERT_TRUE(AppScreens::homeReady());
    // The cinema's door also asks for a logged-in user in Argentina: its gate is the access control's.
    const std::pair<int, std::string> hotspots[] = {{HomeScene::kItemMusicVideos, "/web/musica"},
                                                    {HomeScene::kItemVideos, "/web/videos"},
                                                    {HomeScene::kItemSecondPlaylist, "/web/lista2"},
                                                    {HomeScene::kItemRocaflin, "/web/rocaflin"}};
    for (const auto& [item, path] : hotspots) {
        // The small world has no sprites for these items, so the selection is made directly
        // instead of with a tap.
        home->onSelectParallaxItem(item);
        loop.seconds(1.0);
        NativeWebViewScene* viewer = nullptr;
        for (eng::GraphNode* child : eng::Stage::instance()->running()->children()) {
            // Keeps the first viewer found and skips the cast after that.
            viewer = viewer ? viewer : dynamic_cast<NativeWebViewScene*>(child);
        }
        ASSERT_NE(viewer, nullptr) << path;
        EXPECT_EQ(viewer->url(), server.base() + path);
        // Each round must end with the home running again, because the next selection starts from
        // it.
        viewer->onCloseSelected(nullptr);
        loop.seconds(1.0);
        EXPECT_EQ(eng::Stage::instance()->running(), scene) << path;
        EXPECT_TRUE(home->running()) << path;
    }
}

// The plain viewer over the resource pack: with the parental control on, its gate comes up before any
// page is asked for; a failed gate leaves the viewer without a page, a passed one loads it.
TEST_F(HomeSceneTest, TheParentalGateComesBeforeTheViewersPageAndAFailedOneRequestsNothing) {
    // Replaces the temporary folder set in SetUp, since the dialogs need the app's real graphics.
    // No home is built in this test, so `home` stays null.
    eng::Files::instance()->setPackageRoot(TARVELO_PACK_DIR);
    eng::Files::instance()->setSearchPaths({"spritehelper", "graphics/sd/sheets", "graphics/sd"});
    host->factory("createNormalWebView", HostClasses::kCreateWebView, HostClasses::kNativeWebView);
    std::vector<std::string> loaded;
    // Every address handed to the native view is noted here, which makes an empty list proof that
    // no page was asked for.
    host->on(HostClasses::kNativeWebView, "fromNativeUpdateURL", HostClasses::kStringArg,
             [&loaded](const std::vector<HostValue>& a) {
                 loaded.push_back(a[0].asString());
                 return HostValue();
             });
    // Every gate asks for the first colour.
    ParentalControlDialog::setRandomSource([] { return 0; });
    scene = loop.start();
    AppScreens::install();
    const std::string page = server.base() + "/web/musica";
    auto openViewer = [&]() -> NativeWebViewScene* {
        ScreenArgs args;
        args.url = page;
        // EXPECT and not ASSERT, because the lambda returns a value and ASSERT can be used only in
        // functions that return void.
        EXPECT_TRUE(Navigator::sharedNavigator()->open(ScreenId::WebPage, args));
        loop.seconds(1.0);
        for (eng::GraphNode* child : eng::Stage::instance()->running()->children()) {
            if (auto* viewer = dynamic_cast<NativeWebViewScene*>(child)) {
                return viewer;
            }
        }
        return nullptr;
    };
    // Returns null when no gate covers the viewer, which the last part of the test relies on.
    auto gateOver = [](NativeWebViewScene* viewer) -> ParentalControlDialog* {
        for (eng::GraphNode* child : viewer->children()) {
            if (auto* gate = dynamic_cast<ParentalControlDialog*>(child)) {
                return gate;
            }
        }
        return nullptr;
    };

    ASSERT_TRUE(AppSettings().setSettingLong(AppSettings::kSettingParentalControl, 1));
    NativeWebViewScene* viewer = openViewer();
    ASSERT_NE(viewer, nullptr);
    ParentalControlDialog* gate = gateOver(viewer);
    ASSERT_NE(gate, nullptr);
    // The web view exists already but stays out of the viewer until the gate is passed.
    EXPECT_EQ(viewer->webView()->parent(), nullptr);
    gate->onIconSelected(gate->icons().at(1).get());  // the wrong one
    ASSERT_NE(gate->failureMessage(), nullptr);
    EXPECT_NE(gate->failureMessage()->parent(), nullptr);
    gate->onDialogDismiss(gate->failureMessage());  // the failure message closed
    loop.seconds(1.0);
    // Closing the failure message also closes the viewer, so the stage is back at the first scene.
    EXPECT_EQ(eng::Stage::instance()->running(), scene);
    EXPECT_TRUE(loaded.empty());

    viewer = openViewer();
    ASSERT_NE(viewer, nullptr);
    gate = gateOver(viewer);
    ASSERT_NE(gate, nullptr);
    gate->onIconSelected(gate->icons().at(0).get());
    loop.seconds(1.0);
    // One entry: the failed attempt added nothing and the passed gate asked for the page once.
    EXPECT_EQ(loaded, std::vector<std::string>{page});
    EXPECT_EQ(viewer->webView()->parent(), viewer);
    EXPECT_TRUE(ParentalControlDialog::mustShowParentalControl());  // the box was left to keep the gate
    // The viewer is closed so that the next openViewer does not find this one again.
    viewer->onCloseSelected(nullptr);
    loop.seconds(1.0);

    // Without the parental control the page loads at once.
    ASSERT_TRUE(AppSettings().setSettingLong(AppSettings::kSettingParentalControl, 0));
    viewer = openViewer();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(gateOver(viewer), nullptr);
    // The second entry comes from this last opening, with no answer given to any gate.
    EXPECT_EQ(loaded, (std::vector<std::string>{page, page}));
    // The source is shared by the whole program, so it is put back for the tests that follow.
    ParentalControlDialog::setRandomSource(nullptr);
}

TEST_F(HomeSceneTest, TheMinigamesHotspotPutsTheMinigamesInTheHubsPlace) {
    AppScreens::install();
    makeHome();
    loadWorld();
    loop.seconds(2.5);
    ASSERT_TRUE(AppScreens::homeReady());
    home->onSelectParallaxItem(HomeScene::kItemMinigames);
    // The pointer is cleared before time runs, since the home is destroyed together with its scene
    // and TearDown must not touch it.
    home = nullptr;  // it goes with the scene it is replaced with
    loop.seconds(1.0);
    bool intro = false;
    for (eng::GraphNode* child : eng::Stage::instance()->running()->children()) {
        intro = intro || dynamic_cast<MinigamesMenuTransitionLayer*>(child) != nullptr;
    }
    EXPECT_TRUE(intro);
    // AppScreens must forget the home once it is gone, or it would hand out a dead pointer.
    EXPECT_EQ(AppScreens::home(), nullptr);
}

// The app's own world and loading screen from the resource pack.
TEST_F(HomeSceneTest, ThePackedWorldLoadsWithItsHotspotsAndZones) {
    eng::Files::instance()->setPackageRoot(TARVELO_PACK_DIR);
    eng::Files::instance()->setSearchPaths({"spritehelper", "graphics/sd/sheets", "graphics/sd"});
    scene = loop.start();
    // Without arguments the home uses its default world and loading documents, found through the
    // search paths above.
    home = HomeScene::create();
    ASSERT_NE(home, nullptr);
    scene->addChild(home);
    ASSERT_NE(home->getLoadingLayer(), nullptr);
    ASSERT_NE(home->getLoadingLayer()->getParallaxNode(), nullptr);
    ASSERT_NE(home->getLoadingLayer()->getProgressBar(), nullptr);
    loadWorld();
    // The real loading screen has its bar sprites, so the progress reaches 1 here, while the small
    // world reports 0.
    EXPECT_FLOAT_EQ(home->getLoadingLayer()->getProgress(), 1.f);
    HomeParallax* world = home->getParallax();
    EXPECT_GT(world->getParallaxTotalWidth(), 1024.f);
    // The zones are numbered 0 to 4, and each needs an offset in the world for travelToZone to
    // have a place to go.
    for (int zone = 0; zone < 5; ++zone) {
        EXPECT_TRUE(world->hasZoneOffset(zone)) << zone;
    }
    EXPECT_GE(world->getTouchableTriggers().size(), 10u);
    ASSERT_NE(home->getSessionLabel()->parent(), nullptr);
    EXPECT_NE(home->getNewsBoard()->parent(), nullptr);
    EXPECT_EQ(home->getNewsBoard()->childCount(), 1u);  // the Spanish default picture
    std::unique_ptr<eng::Renderer> renderer = eng::Renderer::createHeadless(1024, 768);
    ASSERT_TRUE(renderer);
    // Draws the current stage, reads the pixels back and saves them as a PNG. A failed read gives
    // a null pointer, which the check catches before it is used.
    auto shot = [&](const std::string& name) {
        renderer->renderStage();
        eng::Ptr<eng::Bitmap> screen(renderer->readScreen());
        EXPECT_TRUE(screen && screen->savePng(std::string(HOME_SCREENSHOTS) + "/" + name));
    };
    // One second into the rise is about halfway, 400 of 768 points, so the picture holds both the
    // loading screen and the world.
    loop.seconds(1.0);
    shot("home_rising.png");
    loop.seconds(1.5);
    EXPECT_EQ(home->getLoadingLayer(), nullptr);
    EXPECT_EQ(world->positionY(), 0.f);
    shot("home_world.png");
    world->travelToZone(HomeParallax::kZoneRadio, false);
    loop.frames(1);
    shot("home_radio_zone.png");
}

TEST_F(HomeSceneTest, BackKeyOnTheHomeLeavesTheApp) {
    makeHome();
    loop.frames(1);
    // False, although the app does leave: the end of the stage is seen on the next frame.
    EXPECT_FALSE(home->handleBackKeyExit());
    loop.frames(1);
    EXPECT_TRUE(loop.stage()->ended());
    // The stage has ended, so TearDown must not go through the home any more.
    home = nullptr;
}

}  // namespace

namespace {

TEST_F(HomeSceneTest, TheBannerTakesTheNewsBoardOnItsFirstLoadAndAFailureHidesItUntilTheNextLoad) {
    makeHome();
    loadWorld();
    loop.seconds(2.5);
    BannerAd* banner = home->getBanner();
    ASSERT_NE(banner, nullptr);
    // The banner exists from the start but has no place in the world until something has loaded,
    // so the board keeps its picture.
    EXPECT_EQ(banner->parent(), nullptr);
    // The ad callbacks are called by hand, so the test needs no advertising service and sets the
    // order of loads and failures itself.
    home->bannerDidLoad(banner);
    EXPECT_TRUE(home->isBannerShown());
    EXPECT_EQ(banner->parent(), home->getNewsBoard());
    EXPECT_TRUE(banner->visible());
    EXPECT_FLOAT_EQ(banner->scale(), 1.f);
    home->bannerDidLoad(banner);  // a second load changes nothing
    EXPECT_EQ(home->getNewsBoard()->childCount(), 1u);

    // A failure hides the banner without destroying it, so the same object can come back with the
    // next load.
    home->bannerDidFail(banner);
    EXPECT_FALSE(home->isBannerShown());
    EXPECT_FALSE(banner->visible());
    home->bannerDidLoad(banner);
    EXPECT_TRUE(home->isBannerShown());
    EXPECT_TRUE(banner->visible());

    home->bannerClick(banner);
    EXPECT_EQ(events, (std::vector<std::string>{"ads|click|home banner"}));
}

TEST_F(HomeSceneTest, TheQuickAccessMenuOpensThroughTheNavigatorWithTheHotspotsChecksAndCloses) {
    std::vector<std::string> opened;
    for (ScreenId id : {ScreenId::Tools, ScreenId::WebPage, ScreenId::Friends, ScreenId::DailyComic}) {
        Navigator::sharedNavigator()->registerScreen(id, [&opened, id](const ScreenArgs& args) {
            opened.push_back(std::string(ScreenIds::name(id)) + " " + std::to_string(args.accessFeature) +
                             " " + args.url);
            return true;
        });
    }
    makeHome();
    loadWorld();
    loop.seconds(2.5);
    QuickAccessMenu* menu = home->getQuickAccessMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->visible());
    // Opened first, so that the closed state checked below is the result of choosing an item.
    menu->open(false);
    home->quickAccessMenuOnSelectedItem(menu, QuickAccessMenu::kTagTools);
    EXPECT_EQ(menu->state(), DraggableLayer::kStateClosed);
    home->quickAccessMenuOnSelectedItem(menu, QuickAccessMenu::kTagWebChannel);
    // The anonymous child is asked to log in for the friends; the daily comic is open to everyone.
    home->quickAccessMenuOnSelectedItem(menu, QuickAccessMenu::kTagFriends);
    home->quickAccessMenuOnSelectedItem(menu, QuickAccessMenu::kTagDailyComic);
    // The expected address is read from the same manager, so the test holds whatever the settings
    // give for it.
    const std::string channel = URLsManager::sharedURLsManager()->getURL(10);
    // Friends is missing because its check stopped it before the navigator, and the daily comic
    // after it shows that a refusal does not block later choices. A feature of -1 marks a screen
    // that asks for no access check here.
    EXPECT_EQ(opened, (std::vector<std::string>{"tools -1 ", "web-page 10 " + channel, "daily-comic -1 "}));
    EXPECT_EQ(presenter.shown, (std::vector<std::string>{"no-session"}));
    // The browser event is checked when there is an address to log.
    if (!channel.empty()) {
        EXPECT_EQ(events, (std::vector<std::string>{"browsers|click|" + channel}));
    }
}

}  // namespace

namespace {

TEST_F(HomeSceneTest, TheCreditsTabShowsNearTheWorldsRightEndAndOpensTheCreditsByIdentifier) {
    // Counts the openings, so that both a missing and a repeated one would fail the check.
    int credits = 0;
    Navigator::sharedNavigator()->registerScreen(ScreenId::Credits, [&credits](const ScreenArgs&) {
        ++credits;
        return true;
    });
    makeHome();
    loadWorld();
    loop.seconds(2.5);
    AboutNode* tab = home->getAboutNode();
    ASSERT_NE(tab, nullptr);
    EXPECT_FALSE(tab->isShown());
    const float window = eng::Stage::instance()->windowSize().w;
    const float total = home->getParallax()->getParallaxTotalWidth();
    // The world moves left as the view goes right, so the position is negative. At this one 199
    // points remain before the right end, inside the 200 at which the tab shows; the next position
    // leaves 201 and must hide it again.
    home->onParallaxDidMove(eng::P2(-(total - window - 199.f), 0.f));
    EXPECT_TRUE(tab->isShown());
    home->onParallaxDidMove(eng::P2(-(total - window - 201.f), 0.f));
    EXPECT_FALSE(tab->isShown());
    // The click is answered even with the tab hidden, as it is here after the last move.
    home->onAboutNodeClick(tab);
    EXPECT_EQ(credits, 1);
}

}  // namespace
