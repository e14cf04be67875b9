/*
 * Plays whole games through MinigamesMenuScene and checks what the child would see and earn.
 * play() launches a game and brings its page to gameInit, over() reports a score for that page,
 * and the tests then choose retry, exit, back or resume as a child would. Results are read from
 * the menu's dialogs, the web view's visibility, the calls made into the page and the stored gem
 * transactions. Scene changes, loading and sliding need time, so the tests run the loop by frames
 * or seconds before they look.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/minigames/MinigamesFixture.h"
#include "account/Session.h"
#include "account/SessionManager.h"
#include "app/LoadingLayer.h"
#include "engine/Stage.h"
#include "engine/controls/ButtonBar.h"
#include "engine/controls/Sound.h"
#include "engine/render/TextNode.h"
#include "events/EventsNotifier.h"
#include "minigames/GameOverDialog.h"
#include "minigames/GamePauseDialog.h"
#include "minigames/GameResultDialog.h"
#include "minigames/MinigamesMenuScene.h"
#include "minigames/MinigamesMenuTransitionLayer.h"
#include "storage/GemsTransactionsDAO.h"

namespace {

class MinigamesMenuTest : public minigamestest::MinigamesFixture {
protected:
    // The base fixture comes first because the scene and the loop used here are its own. The menu
    // has to hang in the scene and see some frames before a test touches it.
    void SetUp() override {
        MinigamesFixture::SetUp();
        menu = MinigamesMenuScene::create(false);
        ASSERT_TRUE(menu);
        scene->addChild(menu.get());
        loop.frames(2);
    }
    // Drops the menu's reference before the base fixture takes down what the menu stands in.
    void TearDown() override {
        menu = nullptr;
        MinigamesFixture::TearDown();
    }
    // Each menu item carries its game as user object, and the cast passes over items that carry
    // something else or nothing. Gives nullptr for a key that is not in the menu.
    Minigame* gameOf(const std::string& key) const {
        for (const auto& item : menu->items()) {
            auto* game = dynamic_cast<Minigame*>(item->userObject());
            if (game != nullptr && game->getKey() == key) {
                return game;
            }
        }
        return nullptr;
    }
    // Taps the game, lets the menu slide away and the page load and call gameInit.
    void play(const std::string& key, const std::string& folder) {
        menu->launchMinigame(gameOf(key));
        // Long enough for the slide to end, after which the web view must exist. A failed
        // assertion leaves only this helper, not the test that called it.
        loop.seconds(1.2);
        ASSERT_TRUE(menu->webView());
        page = packagedPage(folder);
        // The host reports the load in this order, begin and then a successful end, and a frame
        // runs before the page speaks. Tests of an interrupted or failed load make these calls
        // themselves instead of using play().
        HostCallbacks::sharedInstance()->xwalkWebViewOnBeginLoad();
        HostCallbacks::sharedInstance()->xwalkWebViewOnEndLoad(true);
        loop.frames(1);
        pageCall("gameInit", "{}", page);
    }
    // Needs an earlier play(), since a gameOver is heard only from the loaded game's own page and
    // that address is kept in page.
    void over(int score) {
        pageCall("gameOver", "{\"params\":{\"score\":" + std::to_string(score) + "}}", page);
    }
    // Gems of the stored transactions. An empty list can mean that nothing was stored or that
    // there is no session, so a test that relies on it starts a session first.
    std::vector<long> transactions() const {
        std::vector<long> out;
        Session* session = SessionManager::instance()->currentSession();
        if (session != nullptr) {
            for (const GemsTransactionDTO& t :
                 GemsTransactionsDAO(session->userDatabase()).allTransactions()) {
                out.push_back(t.gems);
            }
        }
        return out;
    }
    // Looks among the menu's direct children, so nullptr means that no result is on show.
    GameResultDialog* resultDialog() const {
        for (eng::GraphNode* child : menu->children()) {
            if (auto* dialog = dynamic_cast<GameResultDialog*>(child)) {
                return dialog;
            }
        }
        return nullptr;
    }

    eng::Ptr<MinigamesMenuScene> menu;
    // Page of the latest play(), under whose name over() and the direct pageCall lines speak.
    std::string page;
};

// Item 3 starts the second row, and y grows upwards, so item 0 has the larger y. The title is the
// Spanish one, in line with the lang=es of the page addresses.
TEST_F(MinigamesMenuTest, TheSixGamesStandInMenuOrderWithTheirTitles) {
    const std::vector<std::string> keys = {"picnic",   "balloon",  "jumprope",
                                           "snowball", "climbing", "whackacat"};
    ASSERT_EQ(menu->items().size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        auto* game = dynamic_cast<Minigame*>(menu->items()[i]->userObject());
        ASSERT_NE(game, nullptr);
        EXPECT_EQ(game->getKey(), keys[i]);
    }
    // The first row above the second, left to right.
    EXPECT_LT(menu->items()[0]->positionX(), menu->items()[1]->positionX());
    EXPECT_GT(menu->items()[0]->positionY(), menu->items()[3]->positionY());
    bool titled = false;
    for (eng::GraphNode* child : menu->items()[3]->children()) {
        if (auto* label = dynamic_cast<eng::TextNode*>(child)) {
            titled = label->text() == "BOLA DE NIEVE";
        }
    }
    EXPECT_TRUE(titled);
}

TEST_F(MinigamesMenuTest, AnItemIsHitOnlyOnItsOpaquePixels) {
    eng::GraphNode* snowball = menu->items()[3].get();
    const eng::P2 centre =
        snowball->toWorld(eng::P2(snowball->contentSize().w / 2, snowball->contentSize().h / 2));
    EXPECT_EQ(menu->itemAt(centre), snowball);
    // The picture's rounded corner at the bottom right is inside the item's box but transparent.
    eng::GraphNode* picture = snowball->children()[0];
    // Two units in from the right edge and two up from the bottom, in the picture's own
    // coordinates. This relies on the picture being the item's first child.
    const eng::P2 corner = picture->toWorld(eng::P2(picture->contentSize().w - 2.f, 2.f));
    EXPECT_EQ(menu->itemAt(corner), nullptr);
    EXPECT_EQ(menu->itemAt(eng::P2(2.f, 2.f)), nullptr);
}

// Round one gives 1 gem and round two none (699 / 700 rounds down to 0), so the play's total is 1
// + 0 = 1. The page size follows from a view of 1014 x 608, less the 80 x 50 kept free for this
// game.
TEST_F(MinigamesMenuTest, ARoundsScoreBecomesGemsAndThePlaysTotalIsShownAtTheEnd) {
    SessionManager::startAnonymousSession();
    play("snowball", "snowball_217");
    EXPECT_EQ(urls.back(),
              "file:///android_asset/minigames/snowball_217/index.html?lang=es&width=934&height=558");
    EXPECT_TRUE(menu->webView()->visible());
    EXPECT_FALSE(menu->loading());
    over(1399);
    // floor(1399 / 700) = 1, stored for the anonymous user too.
    EXPECT_EQ(transactions(), std::vector<long>{1});
    ASSERT_TRUE(menu->gameOverDialog());
    EXPECT_TRUE(menu->gameOverDialog()->isShown());
    EXPECT_EQ(menu->gameOverDialog()->gems(), 1u);
    EXPECT_FALSE(menu->webView()->visible());

    // A retry keeps the loaded page and just tells it to start. It also opens the next round,
    // without which the 699 would not be heard.
    menu->onRetrySelected(menu->gameOverDialog());
    EXPECT_EQ(gameCalls, std::vector<std::string>{"fromNativeStartGame"});
    EXPECT_TRUE(menu->webView()->visible());
    over(699);
    EXPECT_EQ(menu->gameOverDialog()->gems(), 0u);
    // A round worth 0 gems stores no transaction, so the list still has the one entry.
    EXPECT_EQ(transactions(), std::vector<long>{1});

    menu->onExitSelected(menu->gameOverDialog());
    loop.frames(2);
    ASSERT_TRUE(resultDialog());
    EXPECT_EQ(resultDialog()->gems(), 1u);
    EXPECT_EQ(menu->webView(), nullptr);
    EXPECT_FALSE(menu->inGame());
    // Still 1 after the exit: showing the total does not pay it out a second time.
    EXPECT_EQ(SessionManager::instance()->currentSession()->appInventory()->availableGems(), 1u);
}

// The round itself is worth nothing, so the one transaction comes from ending the play and must
// match the gem the result dialog shows.
TEST_F(MinigamesMenuTest, APlayWhoseRoundsAllGaveNothingStillEarnsOneGem) {
    SessionManager::startAnonymousSession();
    play("whackacat", "whackacat_137");
    over(9);
    menu->onExitSelected(menu->gameOverDialog());
    ASSERT_TRUE(resultDialog());
    EXPECT_EQ(resultDialog()->gems(), 1u);
    EXPECT_EQ(transactions(), std::vector<long>{1});
}

// Only the dialogs are read, because transactions() would be empty without a session whatever the
// menu did.
TEST_F(MinigamesMenuTest, WithoutASessionTheDialogsShowTheGemsButNothingIsStored) {
    play("balloon", "balloon_116");
    over(250);
    EXPECT_EQ(menu->gameOverDialog()->gems(), 2u);
    menu->onExitSelected(menu->gameOverDialog());
    ASSERT_TRUE(resultDialog());
    EXPECT_EQ(resultDialog()->gems(), 2u);
}

TEST_F(MinigamesMenuTest, ClosingDuringPlayAsksThePageToFinishAndItsGameOverEndsThePlay) {
    SessionManager::startAnonymousSession();
    play("climbing", "climbing_140");
    // Leaving in the middle of a round is a request to the page: the menu counts as out of the
    // game at once, but the view stays until the page answers with its gameOver.
    menu->exitRoutine();
    EXPECT_EQ(gameCalls, std::vector<std::string>{"fromNativeFinishGame"});
    EXPECT_FALSE(menu->inGame());
    EXPECT_TRUE(menu->closeButton()->visible());
    // The answer still earns its gems. It goes straight to the result, with no game over dialog
    // offering a retry.
    over(300);
    EXPECT_EQ(menu->gameOverDialog(), nullptr);
    ASSERT_TRUE(resultDialog());
    EXPECT_EQ(resultDialog()->gems(), 2u);
    EXPECT_EQ(transactions(), std::vector<long>{2});
    EXPECT_EQ(menu->webView(), nullptr);
}

TEST_F(MinigamesMenuTest, ClosingBetweenRoundsEndsThePlayWithoutCountingTheRoundAgain) {
    SessionManager::startAnonymousSession();
    play("snowball", "snowball_217");
    over(1400);
    ASSERT_TRUE(menu->gameOverDialog());
    // The round is already over, so there is nothing to ask the page and the play ends here. 1400
    // / 700 = 2 gems; counting the repeated score would make it 4.
    menu->handleBackKeyExit();
    // A page answering a finish with its last score again earns nothing more.
    over(1400);
    EXPECT_EQ(gameCalls, std::vector<std::string>{});
    ASSERT_TRUE(resultDialog());
    EXPECT_EQ(resultDialog()->gems(), 2u);
    EXPECT_EQ(transactions(), std::vector<long>{2});
    EXPECT_EQ(menu->webView(), nullptr);
}

TEST_F(MinigamesMenuTest, TheBackKeyFinishesEveryPlayOfTheScreenNotOnlyTheFirst) {
    EventsNotifier* events = EventsNotifier::sharedEventsNotifier();
    play("picnic", "manduque_102");
    // The same key means different things by state: during play it asks the page to finish, and on
    // the result it closes the dialog. gameCalls keeps growing through the test, so two plays must
    // leave two finish calls.
    events->notifyDidPressBackKey();
    over(0);
    ASSERT_TRUE(resultDialog());
    events->notifyDidPressBackKey();  // closes the result
    // Gives the menu time to come back before the next game is launched.
    loop.seconds(1.2);
    EXPECT_EQ(resultDialog(), nullptr);
    play("balloon", "balloon_116");
    events->notifyDidPressBackKey();
    EXPECT_EQ(gameCalls, (std::vector<std::string>{"fromNativeFinishGame", "fromNativeFinishGame"}));
}

TEST_F(MinigamesMenuTest, GoingToTheBackgroundPausesBehindThePauseDialogUntilTheChildResumes) {
    play("jumprope", "jumprope_201");
    // Starts looping music first, so that the pause and the resume have something to act on in the
    // list of sound events below.
    pageCall("playSound", R"({"params":{"path":"sounds/music.wav","loop":"1"}})", page);
    EventsNotifier::sharedEventsNotifier()->notifyWillEnterBackground();
    EXPECT_EQ(gameCalls, std::vector<std::string>{"fromNativePauseGame"});
    ASSERT_TRUE(menu->pauseDialog());
    EXPECT_TRUE(menu->pauseDialog()->isShown());
    EXPECT_FALSE(menu->webView()->visible());
    // A paused game's gameOver does not count.
    over(90);
    EXPECT_EQ(menu->gameOverDialog(), nullptr);
    menu->onResumeSelected(menu->pauseDialog());
    loop.frames(1);
    EXPECT_EQ(gameCalls, (std::vector<std::string>{"fromNativePauseGame", "fromNativeResumeGame"}));
    EXPECT_TRUE(menu->webView()->visible());
    EXPECT_FALSE(menu->pauseDialog()->isShown());
    // The complete sound history is compared in order. Starting music stops the former track
    // first, and pausing or resuming touches music and effects alike.
    std::vector<eng::Sound::Op> ops;
    for (const eng::Sound::Event& e : eng::Sound::instance()->events()) {
        ops.push_back(e.op);
    }
    EXPECT_EQ(ops, (std::vector<eng::Sound::Op>{eng::Sound::Op::StopMusic, eng::Sound::Op::PlayMusic,
                                                eng::Sound::Op::PauseMusic, eng::Sound::Op::PauseEffects,
                                                eng::Sound::Op::ResumeMusic, eng::Sound::Op::ResumeEffects}));
}

// Ends in the same state as going to the background, but comes in through the host's callback and
// is looked at a frame later.
TEST_F(MinigamesMenuTest, TheHostsPauseButtonPausesThePageBehindThePauseDialog) {
    play("snowball", "snowball_217");
    HostCallbacks::sharedInstance()->nativeOnPauseMinigame();
    loop.frames(1);
    EXPECT_EQ(gameCalls, std::vector<std::string>{"fromNativePauseGame"});
    EXPECT_TRUE(menu->pauseDialog()->isShown());
    EXPECT_FALSE(menu->webView()->visible());
}

// The load begins and never ends, so there is no round whose gameOver could be awaited. The exit
// must remove the view and the loading layer by itself, and x = 0 means the menu has slid back
// into place.
TEST_F(MinigamesMenuTest, ClosingWhileTheGameLoadsRemovesTheViewAndShowsTheMenu) {
    menu->launchMinigame(gameOf("picnic"));
    loop.seconds(1.2);
    HostCallbacks::sharedInstance()->xwalkWebViewOnBeginLoad();
    loop.frames(1);
    EXPECT_TRUE(menu->loading());
    EXPECT_NE(LoadingLayer::current(), nullptr);
    menu->exitRoutine();
    loop.seconds(1.2);
    EXPECT_EQ(menu->webView(), nullptr);
    EXPECT_EQ(LoadingLayer::current(), nullptr);
    EXPECT_FALSE(menu->inGame());
    EXPECT_FLOAT_EQ(menu->holder()->positionX(), 0.f);
}

// Here nobody asks to leave: the failed end of the load alone must undo the launch.
TEST_F(MinigamesMenuTest, APageThatFailsToLoadGoesBackToTheMenu) {
    menu->launchMinigame(gameOf("balloon"));
    loop.seconds(1.2);
    HostCallbacks::sharedInstance()->xwalkWebViewOnBeginLoad();
    HostCallbacks::sharedInstance()->xwalkWebViewOnEndLoad(false);
    loop.seconds(1.2);
    EXPECT_FALSE(menu->inGame());
    EXPECT_EQ(menu->webView(), nullptr);
    EXPECT_EQ(LoadingLayer::current(), nullptr);
}

// Checks the last event only, so sounds made earlier by the menu don't matter.
TEST_F(MinigamesMenuTest, TheBalloonsPopPlaysItsPackagedSound) {
    play("balloon", "balloon_116");
    pageCall("playSound", R"({"params":{"path":"./sounds/a.mp3","loop":"false"}})", page);
    const std::vector<eng::Sound::Event> events = eng::Sound::instance()->events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().op, eng::Sound::Op::PlayEffect);
    EXPECT_EQ(events.back().path, "minigames/balloon_116/sounds/a.mp3");
}

TEST_F(MinigamesMenuTest, TheIntroReplacesItselfWithTheMenu) {
    MinigamesMenuTransitionLayer* intro = MinigamesMenuTransitionLayer::create(true);
    ASSERT_TRUE(intro);
    ASSERT_TRUE(intro->intro());
    // The intro's scene has to be the running one for its time to pass; 3.5 seconds carry it past
    // its end.
    eng::Stage::instance()->replace(intro->baseScene());
    loop.seconds(3.5);
    bool found = false;
    for (eng::GraphNode* child : eng::Stage::instance()->running()->children()) {
        found = found || dynamic_cast<MinigamesMenuScene*>(child) != nullptr;
    }
    EXPECT_TRUE(found);
    scene = eng::Stage::instance()->running();  // the fixture's first scene went with the intro's
}

}  // namespace
