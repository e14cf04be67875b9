/*
 * Tests the profile screen: what a user, a guest and a device without a connection see, and where
 * its buttons and icons lead. A test sets up session, connection and language, calls
 * enterProfile(), then acts on the screen and reads what was recorded in opened, loadedURLs,
 * screens and events. No web page is loaded; the tests play the host by calling the avatar card's
 * load callbacks themselves. Screens open only where a test has stubbed them, which also lets
 * tests cover a screen that cannot be opened.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProfileTestSupport.h"
#include "account/SessionEndHandler.h"
#include "economy/AppInventory.h"
#include "engine/Clock.h"
#include "engine/controls/ButtonBar.h"
#include "engine/render/StrokeTextNode.h"
#include "host/HostClasses.h"
#include "i18n/Localization.h"
#include "profile/ProfileAvatarCard.h"
#include "profile/ProfileScene.h"
#include "ui/GridView.h"
#include "ui/NoConnectionDialog.h"

namespace {

class ProfileSceneTest : public profiletest::ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        // Gives the card a web view object to talk to. Its handler below just notes the address it
        // is told to load, so a load begins or ends when a test says so.
        host->factory("createAvatarWebView", HostClasses::kCreateWebView, HostClasses::kXWalkWebView);
        host->on(HostClasses::kXWalkWebView, "fromNativeUpdateURL", HostClasses::kStringArg,
                 [this](const std::vector<HostValue>& a) {
                     loadedURLs.push_back(a[0].asString());
                     return HostValue();
                 });
        host->on(HostClasses::kAnalytics, "trackScreen", HostClasses::kStringArg,
                 [this](const std::vector<HostValue>& a) {
                     screens.push_back(a[0].asString());
                     return HostValue();
                 });
    }
    void TearDown() override {
        // The pointer is borrowed from the scene, so it is dropped before the base fixture takes
        // the scene down.
        profile = nullptr;
        ProfileFixture::TearDown();
    }
    // Call it after the session and connection are set, since the avatar is chosen on entering.
    // Two frames run before it returns. On a failed creation it returns null, which callers
    // assert.
    ProfileScene* enterProfile() {
        profile = ProfileScene::create();
        EXPECT_NE(profile, nullptr);
        if (profile != nullptr) {
            scene->addChild(profile);
            loop.frames(2);
        }
        return profile;
    }
    // The profile leaves the scene graph and comes back, as when a pushed screen is popped.
    void leaveAndComeBack() {
        // The scene's reference goes away with the removal. This one keeps the profile alive until
        // it is added again.
        eng::Ptr<ProfileScene> keep(profile);
        profile->removeFromParent(false);
        loop.frames(1);
        scene->addChild(profile);
        loop.frames(1);
    }

    ProfileScene* profile = nullptr;
    std::vector<std::string> loadedURLs;
    std::vector<std::string> screens;
};

TEST_F(ProfileSceneTest, TheAnonymousUserSeesTheAnonymousAvatarAndTouchingItOpensTheLogin) {
    SessionManager::startAnonymousSession();
    ASSERT_NE(enterProfile(), nullptr);
    EXPECT_TRUE(profile->anonymousAvatar()->visible());
    EXPECT_FALSE(profile->offlineAvatar()->visible());
    EXPECT_FALSE(profile->editButton()->visible());
    EXPECT_FALSE(profile->settingsItem()->visible());
    EXPECT_FALSE(profile->logoutButton()->visible());
    EXPECT_EQ(profile->avatarCard(), nullptr);
    EXPECT_EQ(profile->gemsLabel()->text(), "0");
    EXPECT_EQ(profile->nameLabel()->text(), "Invitado");
    EXPECT_EQ(screens, std::vector<std::string>{"perfil"});

    // The middle of the avatar in world coordinates, which is what a tap takes. For an avatar of
    // 200 by 100 the local point is (100, 50).
    const eng::P2 avatar =
        profile->anonymousAvatar()->toWorld(eng::P2(profile->anonymousAvatar()->contentSize().w * 0.5f,
                                                    profile->anonymousAvatar()->contentSize().h * 0.5f));
    loop.tap(1, avatar);
    EXPECT_TRUE(presenter.has("login"));
}

TEST_F(ProfileSceneTest, AUserSeesTheCardTheNameTheGemsTheEditButtonAndTheSettings) {
    startSessionOf("ana");
    ASSERT_NE(enterProfile(), nullptr);
    EXPECT_FALSE(profile->anonymousAvatar()->visible());
    EXPECT_FALSE(profile->offlineAvatar()->visible());
    EXPECT_TRUE(profile->editButton()->visible());
    EXPECT_TRUE(profile->settingsItem()->visible());
    EXPECT_TRUE(profile->logoutButton()->visible());
    EXPECT_EQ(profile->nameLabel()->text(), "ana");
    ASSERT_NE(profile->avatarCard(), nullptr);
    ASSERT_EQ(loadedURLs.size(), 1u);
    EXPECT_NE(loadedURLs[0].find("/index.html?screen=AvatarCard"), std::string::npos);
    // The address carries the session's token, so the page shows the avatar of the user who is
    // logged in.
    EXPECT_NE(loadedURLs[0].find("&accessToken=token-ana"), std::string::npos);
    // The card is the size of the avatar area and hidden until its page has loaded.
    EXPECT_EQ(profile->avatarCard()->contentSize().w, profile->avatarArea()->contentSize().w);
    EXPECT_FALSE(profile->avatarCard()->visible());
}

TEST_F(ProfileSceneTest, TheCardIsKeptForThirtySecondsAfterItsLoadThenRebuilt) {
    startSessionOf("ana");
    ASSERT_NE(enterProfile(), nullptr);
    // Held, so that a new card cannot take its address.
    eng::Ptr<ProfileAvatarCard> first(profile->avatarCard());
    ASSERT_NE(first, nullptr);
    // From here on the test speaks for the host: begin shows the spinner, and a successful end
    // swaps it for the card.
    first->onHostWebViewBeginLoad();
    EXPECT_TRUE(profile->spinner()->visible());
    EXPECT_FALSE(first->visible());
    first->onHostWebViewEndLoad(true);
    EXPECT_FALSE(profile->spinner()->visible());
    EXPECT_TRUE(first->visible());
    // The card's age counts from the end of its load, not from its creation.
    EXPECT_DOUBLE_EQ(profile->lastCardLoad(), eng::Clock::seconds());

    // 10 seconds is within the 30, so coming back must find the same card without another load.
    loop.seconds(10);
    leaveAndComeBack();
    EXPECT_EQ(profile->avatarCard(), first.get());
    EXPECT_TRUE(first->visible());

    // 10 + 25 makes 35 seconds since the load. As 25 alone would still be within the limit, a
    // rebuild here also proves that the first return did not restart the count.
    loop.seconds(25);
    leaveAndComeBack();
    EXPECT_NE(profile->avatarCard(), nullptr);
    EXPECT_NE(profile->avatarCard(), first.get());
    EXPECT_EQ(loadedURLs.size(), 2u);
}

TEST_F(ProfileSceneTest, AFailedCardLoadLeavesTheCardAndTheSpinnerHidden) {
    startSessionOf("ana");
    ASSERT_NE(enterProfile(), nullptr);
    profile->avatarCard()->onHostWebViewBeginLoad();
    // False reports a failed load. The spinner stops as it does after a success, but the card
    // stays hidden.
    profile->avatarCard()->onHostWebViewEndLoad(false);
    EXPECT_FALSE(profile->avatarCard()->visible());
    EXPECT_FALSE(profile->spinner()->visible());
}

TEST_F(ProfileSceneTest, WithoutAConnectionTheOfflineAvatarTakesTheCardsPlace) {
    startSessionOf("ana");
    // Set before entering, because that is when the screen decides between card and offline
    // avatar.
    connected = false;
    ASSERT_NE(enterProfile(), nullptr);
    EXPECT_EQ(profile->avatarCard(), nullptr);
    EXPECT_TRUE(profile->offlineAvatar()->visible());
    EXPECT_FALSE(profile->anonymousAvatar()->visible());
    EXPECT_TRUE(profile->editButton()->visible());

    // Editing needs the connection too.
    profile->onEditSelected(nullptr);
    loop.frames(20);
    EXPECT_TRUE(messageShown(NoConnectionDialog::kMessage));
    // The click is reported even though the editor could not open.
    EXPECT_NE(std::find(events.begin(), events.end(), "usuario|click|editar"), events.end());
}

struct GemsCase {
    int gems;
    const char* text;
    float fontSize;
};

class ProfileGemsTest : public ProfileSceneTest, public ::testing::WithParamInterface<GemsCase> {};

TEST_P(ProfileGemsTest, TheGemsLabelShrinksPastEightDigits) {
    startSessionOf("ana");
    // The balance is in place before the screen is built, so the label is checked as it first
    // appears.
    ASSERT_TRUE(SessionManager::instance()->currentSession()->appInventory()->addGems(GetParam().gems));
    ASSERT_NE(enterProfile(), nullptr);
    EXPECT_EQ(profile->gemsLabel()->text(), GetParam().text);
    EXPECT_FLOAT_EQ(profile->gemsLabel()->fontSize(), GetParam().fontSize);
}

// The boundary lies between eight and nine digits: 99999999 keeps size 48, while 123456789 drops
// to 36.
INSTANTIATE_TEST_SUITE_P(Balances, ProfileGemsTest,
                         ::testing::Values(GemsCase{12, "12", 48.f}, GemsCase{99999999, "99999999", 48.f},
                                           GemsCase{123456789, "123456789", 36.f}));

struct SheetCase {
    eng::Device::Lang language;
    const char* sheet;
};

// The language is shared by the process, so it is put back to Spanish before the common cleanup
// runs.
class ProfileSheetTest : public ProfileSceneTest, public ::testing::WithParamInterface<SheetCase> {
protected:
    void TearDown() override {
        Localization::getInstance()->changeLanguage(eng::Device::Lang::Spanish);
        ProfileSceneTest::TearDown();
    }
};

TEST_P(ProfileSheetTest, TheIconsComeFromTheSheetOfTheLanguage) {
    // Changed before the profile is created, since the icons are taken from the sheet while it is
    // built.
    Localization::getInstance()->changeLanguage(GetParam().language);
    SessionManager::startAnonymousSession();
    ASSERT_NE(enterProfile(), nullptr);
    EXPECT_EQ(profile->iconSheet(), GetParam().sheet);
    EXPECT_NE(profile->optionItem(ProfileScene::kOptionFriends), nullptr);
}

// The last case casts the plain number 3 to the language type and expects the Spanish sheet as
// well.
INSTANTIATE_TEST_SUITE_P(Languages, ProfileSheetTest,
                         ::testing::Values(SheetCase{eng::Device::Lang::Portuguese, "pt"},
                                           SheetCase{eng::Device::Lang::English, "en"},
                                           SheetCase{eng::Device::Lang::Spanish, "es"},
                                           SheetCase{static_cast<eng::Device::Lang>(3), "es"}));

TEST_F(ProfileSceneTest, OptionsOpenTheirScreensAfterTheirAccessChecks) {
    // Stubbing makes these screens openable, and each opening is noted by name. Without it an
    // option could not get past the navigator.
    for (ScreenId id : {ScreenId::Friends, ScreenId::Messages, ScreenId::Catalogue, ScreenId::ComicsGallery,
                        ScreenId::Settings}) {
        stubScreen(id);
    }
    SessionManager::startAnonymousSession();
    ASSERT_NE(enterProfile(), nullptr);

    // Friends and messages need a user: the reason shows over the profile and nothing opens.
    profile->onActivateItem(profile->grid(), profile->optionItem(ProfileScene::kOptionFriends));
    profile->onActivateItem(profile->grid(), profile->optionItem(ProfileScene::kOptionMessages));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(presenter.has("no-session"));
    // The grid gives up its touches only for a screen that really opened. After a refusal it must
    // stay usable.
    EXPECT_TRUE(profile->grid()->pointerEnabled());

    profile->onActivateItem(profile->grid(), profile->optionItem(ProfileScene::kOptionCatalogue));
    EXPECT_EQ(opened, std::vector<std::string>{"catalogue"});
    // The opened screen is told which screen it came from.
    EXPECT_EQ(lastArgs[ScreenId::Catalogue].origin, profile);
    // The pushed screen has the touches until the profile is entered again.
    EXPECT_FALSE(profile->grid()->pointerEnabled());
    leaveAndComeBack();
    EXPECT_TRUE(profile->grid()->pointerEnabled());

    // Drops "catalogue", so the final comparison covers just the four openings below.
    opened.clear();
    // The session changes while the profile stays in the scene, so the access checks must look at
    // the current session when an icon is activated.
    startSessionOf("ana");
    // These calls go straight to the handler, so they work although the first opening has already
    // turned the grid's touches off.
    profile->onActivateItem(profile->grid(), profile->optionItem(ProfileScene::kOptionFriends));
    profile->onActivateItem(profile->grid(), profile->optionItem(ProfileScene::kOptionMessages));
    profile->onActivateItem(profile->grid(), profile->optionItem(ProfileScene::kOptionComics));
    profile->onActivateItem(profile->grid(), profile->optionItem(ProfileScene::kOptionSettings));
    EXPECT_EQ(opened, (std::vector<std::string>{"friends", "messages", "comics-gallery", "settings"}));
}

TEST_F(ProfileSceneTest, TheBooksIconIsLeftOutWhereTheBooksAreNotOffered) {
    // The options are chosen while the screen is built, so the provider has to be in place before
    // that and can be reset right after.
    AccessControl::setLanguageCodeProvider([] { return std::string("pt"); });
    SessionManager::startAnonymousSession();
    ASSERT_NE(enterProfile(), nullptr);
    AccessControl::setLanguageCodeProvider(nullptr);
    // An option that was left out gives null. The two checks below show that the other icons are
    // still found.
    EXPECT_EQ(profile->optionItem(ProfileScene::kOptionBooks), nullptr);
    EXPECT_NE(profile->optionItem(ProfileScene::kOptionRedeem), nullptr);
    EXPECT_NE(profile->optionItem(ProfileScene::kOptionSettings), nullptr);
}

TEST_F(ProfileSceneTest, AScreenThatIsNotThereYetLeavesTheGridWorking) {
    startSessionOf("ana");
    ASSERT_NE(enterProfile(), nullptr);
    // The catalogue is not stubbed here, so nothing opens. Had the grid been switched off anyway,
    // no later screen would return and switch it on again.
    profile->onActivateItem(profile->grid(), profile->optionItem(ProfileScene::kOptionCatalogue));
    EXPECT_TRUE(profile->grid()->pointerEnabled());
}

TEST_F(ProfileSceneTest, RedeemingShowsComingSoonOverTheHiddenCard) {
    startSessionOf("ana");
    ASSERT_NE(enterProfile(), nullptr);
    ProfileAvatarCard* card = profile->avatarCard();
    card->onHostWebViewEndLoad(true);
    // Without this the later check for a hidden card would prove nothing, as a card starts out
    // hidden.
    ASSERT_TRUE(card->visible());
    profile->onActivateItem(profile->grid(), profile->optionItem(ProfileScene::kOptionRedeem));
    loop.frames(20);
    EXPECT_TRUE(messageShown("Próximamente..."));
    EXPECT_FALSE(card->visible());
    EXPECT_NE(std::find(events.begin(), events.end(), "usuario|click|canjear gemas"), events.end());
}

TEST_F(ProfileSceneTest, SettingsShowOnlyForAUserAndFollowTheSessions) {
    startSessionOf("ana");
    ASSERT_NE(enterProfile(), nullptr);
    EXPECT_TRUE(profile->settingsItem()->visible());
    // No frames run and the profile is not entered again, so the screen has to react during the
    // session change itself.
    SessionManager::startAnonymousSession();
    EXPECT_FALSE(profile->settingsItem()->visible());
    EXPECT_FALSE(profile->logoutButton()->visible());
    startSessionOf("bea");
    EXPECT_TRUE(profile->settingsItem()->visible());
}

TEST_F(ProfileSceneTest, TheEditorOpensThroughTheNavigatorAndChangesReloadTheCard) {
    stubScreen(ScreenId::AvatarEditor);
    startSessionOf("ana");
    ASSERT_NE(enterProfile(), nullptr);
    ProfileAvatarCard* card = profile->avatarCard();
    card->onHostWebViewEndLoad(true);

    profile->onEditSelected(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"avatar-editor"});
    EXPECT_FALSE(card->visible());
    // Detached while the editor is up, so load events of the card do not reach the profile.
    EXPECT_EQ(card->delegate(), nullptr);

    // Closed without changes: the same page comes back as it was.
    lastArgs[ScreenId::AvatarEditor].onClosed(false);
    EXPECT_TRUE(card->visible());
    // Still one address, so the card was shown again without a new load.
    EXPECT_EQ(loadedURLs.size(), 1u);

    profile->onEditSelected(nullptr);
    lastArgs[ScreenId::AvatarEditor].onClosed(true);
    // The reload uses the same card: it is attached to the profile again and a second address is
    // logged.
    EXPECT_EQ(card->delegate(), profile);
    EXPECT_EQ(loadedURLs.size(), 2u);
}

TEST_F(ProfileSceneTest, AnEditorThatIsNotThereYetLeavesTheCardAsItWas) {
    startSessionOf("ana");
    ASSERT_NE(enterProfile(), nullptr);
    profile->avatarCard()->onHostWebViewEndLoad(true);
    // With no editor stubbed the opening fails, and the card must end up visible and still
    // attached, or the profile would be left without its avatar.
    profile->onEditSelected(nullptr);
    EXPECT_TRUE(profile->avatarCard()->visible());
    EXPECT_EQ(profile->avatarCard()->delegate(), profile);
}

TEST_F(ProfileSceneTest, LoggingOutSynchronisesFirstAndGoesHomeAsTheAnonymousUser) {
    stubScreen(ScreenId::Home);
    // Logged in by hand here, because the record's token is also needed to link the cloud folder
    // that the last synchronisation works with.
    const LoginDTO record = login();
    Session* session = SessionManager::startSession(record);
    ASSERT_NE(session, nullptr);
    session->getSynchronizer()->linkCloudFolder(cloudKey(record.accessToken));
    ASSERT_NE(enterProfile(), nullptr);
    // Logging in and entering have made requests of their own. This marks where those of the
    // logout begin.
    const size_t before = server.requests().size();

    profile->onLogoutSelected(nullptr);
    // The user is anonymous at once, while one copy of the ended session is still at work in the
    // background.
    EXPECT_TRUE(SessionManager::instance()->currentSession()->isAnonymousSession());
    EXPECT_EQ(opened, std::vector<std::string>{"home"});
    EXPECT_EQ(SessionEndHandler::sharedSessionEndHandler()->runningCopies(), 1u);
    // The copy needs frames to finish, and the log is not complete before it has.
    ASSERT_TRUE(testframes::frameUntil(
        [] { return SessionEndHandler::sharedSessionEndHandler()->runningCopies() == 0; }));
    // The last synchronisation reached the service.
    bool reported = false;
    const Json::Value all = server.requests();
    // Starts at the mark taken before the logout, so an earlier request with the same path cannot
    // satisfy the check.
    for (Json::ArrayIndex i = static_cast<Json::ArrayIndex>(before); i < all.size(); ++i) {
        reported = reported || all[i]["path"].asString().find("monetizations") != std::string::npos;
    }
    EXPECT_TRUE(reported);
}

TEST_F(ProfileSceneTest, ALoginFromTheProfileRebuildsTheCardAtOnce) {
    SessionManager::startAnonymousSession();
    ASSERT_NE(enterProfile(), nullptr);
    startSessionOf("ana");
    // Reports a successful login as the dialog would. No frame follows, so the card has to be
    // built inside this call.
    profile->onDialogLoginFinished(profile->dialogLoginHandler(), true);
    EXPECT_NE(profile->avatarCard(), nullptr);
    EXPECT_TRUE(profile->editButton()->visible());
    EXPECT_FALSE(profile->anonymousAvatar()->visible());
}

}  // namespace
