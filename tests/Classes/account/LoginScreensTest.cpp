/*
 * Tests the login, user selection and prompt dialogs as real nodes in a scene, built from the
 * app's resources. Tests call the dialogs' selection methods directly, as a tap would, and read
 * the effect from a recording delegate, the fixture's presenter or a screen registered with the
 * Navigator. Closing and highlighting take time, so those checks first advance the loop. The last
 * test swaps the recording presenter for the app's own and runs a whole login through it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/account/AccountTestSupport.h"
#include "account/AccountDialogsPresenter.h"
#include "account/DialogLoginHandler.h"
#include "account/LoginDialog.h"
#include "account/PromptLoginDialog.h"
#include "account/PromptLoginDialogDelegate.h"
#include "account/UserSelectDialog.h"
#include "account/UserSelectDialogDelegate.h"
#include "app/Navigator.h"
#include "engine/SceneRoot.h"
#include "engine/controls/InputBox.h"
#include "engine/render/SurfaceCache.h"
#include "engine/testing/Loop.h"
#include "events/EventsNotifier.h"
#include "scenedoc/CustomLHLoader.h"
#include "scenekit/LHSprite.h"
#include "scenekit/SpriteDocumentCache.h"
#include "service/URLsManager.h"
#include "storage/UsersDAO.h"
#include "ui/BackKeyHandler.h"
#include "ui/GridView.h"
#include "ui/MessageDialog.h"
#include "ui/OverlayLayer.h"

namespace {

// Notes each submit as "user/password" and sends no login, so the dialogs can be tested apart from
// the requests.
class RecordingSubmit : public UserSelectDialogDelegate {
public:
    bool onLoginDialogSelectedSubmit(LoginDialog*, const std::string& username,
                                     const std::string& password) override {
        submits.push_back(username + "/" + password);
        return dismiss;
    }
    std::vector<std::string> submits;
    // The answer given to the dialog: false keeps it up, as during a running login, and true lets
    // it close.
    bool dismiss = false;
};

// The login screens over the app's resource pack, the service stand-in and a simulated clock.
class LoginScreensTest : public accounttest::AccountFixture {
protected:
    void SetUp() override {
        // The base fixture goes first. The resource paths must be set before a dialog is created,
        // since it loads its layout from there, and the scene is started before the overlay is
        // installed.
        AccountFixture::SetUp();
        eng::Files::instance()->setPackageRoot(TARVELO_PACK_DIR);
        eng::Files::instance()->setSearchPaths({"spritehelper", "graphics/sd/sheets", "graphics/sd"});
        // The back key handler is shared by the whole process, so entries left by an earlier test
        // are dropped.
        BackKeyHandler::sharedBackKeyHandler()->clear();
        scene = loop.start();
        OverlayLayer::install();
    }
    void TearDown() override {
        // Takes things down in the reverse order: dialogs leave the overlay, two frames let that
        // settle, then the shared caches are emptied and the base fixture ends last.
        OverlayLayer::sharedInstance()->removeAllChildren();
        loop.frames(2);
        BackKeyHandler::sharedBackKeyHandler()->clear();
        eng::SurfaceCache::instance()->clear();
        kit::SpriteDocumentCache::instance()->clear();
        AccountFixture::TearDown();
    }
    void addUser(const std::string& name) {
        ProfileDTO profile;
        profile.username = name;
        ASSERT_TRUE(UsersDAO().insertUser(profile));
    }
    void startSessionOf(const std::string& name) {
        LoginDTO record;
        record.profile.username = name;
        // No request is made; a name and a token are enough to start a session for these screens.
        record.accessToken = "t";
        ASSERT_NE(SessionManager::startSession(record), nullptr);
    }
    std::vector<UserDAO> users(const std::vector<std::string>& names) {
        std::vector<UserDAO> list;
        for (const std::string& n : names) {
            addUser(n);
            // Read back after the insert, so the dialogs get rows as they are stored. Each call
            // inserts its names, so a list needed twice is kept by the test.
            list.push_back(UsersDAO().getUser(n));
        }
        return list;
    }
    // The message dialogs up on the overlay or above a dialog, by text.
    static void collectMessages(eng::GraphNode* node, std::vector<std::string>& out) {
        // Goes through the whole tree, noting a node before its children, because a message may
        // sit inside another dialog and not directly under the root.
        for (eng::GraphNode* child : node->children()) {
            if (auto* message = dynamic_cast<MessageDialog*>(child)) {
                out.push_back(message->text());
            }
            collectMessages(child, out);
        }
    }
    std::vector<std::string> messagesShown() {
        std::vector<std::string> out;
        // Texts from the overlay come before those from the scene.
        collectMessages(OverlayLayer::sharedInstance(), out);
        collectMessages(scene, out);
        return out;
    }

    eng::test::Loop loop;
    eng::SceneRoot* scene = nullptr;
    RecordingSubmit submit;
};

TEST_F(LoginScreensTest, ASubmitNeedsBothFieldsAndAConnectionBeforeAnythingIsSent) {
    LoginDialog* dialog = LoginDialog::create(&submit);
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    ASSERT_NE(dialog->getUsernameBox(), nullptr);
    ASSERT_NE(dialog->getPasswordBox(), nullptr);
    EXPECT_TRUE(dialog->getPasswordBox()->password());

    // The three incomplete entries are tried online and the complete one offline, so each case has
    // a single reason to be turned down.
    const struct {
        const char* user;
        const char* password;
        bool online;
        const char* shown;
    } cases[] = {{"", "", true, "message 0: Oops, necesitas completar los datos."},
                 {"ana", "", true, "message 0: Oops, necesitas completar los datos."},
                 {"", "pw1", true, "message 0: Oops, necesitas completar los datos."},
                 {"ana", "pw1", false, "no-connection"}};
    for (const auto& c : cases) {
        // Cleared each time, so the comparison also proves that one attempt shows exactly one
        // message.
        presenter.shown.clear();
        connected = c.online;
        dialog->getUsernameBox()->setText(c.user);
        dialog->getPasswordBox()->setText(c.password);
        dialog->onSelectSubmit();
        EXPECT_EQ(presenter.shown, (std::vector<std::string>{c.shown})) << c.user << "/" << c.password;
    }
    EXPECT_TRUE(submit.submits.empty());

    // The boxes still hold "ana" and "pw1" from the last case; only the connection has changed.
    connected = true;
    dialog->onSelectSubmit();
    EXPECT_EQ(submit.submits, (std::vector<std::string>{"ana/pw1"}));
    EXPECT_TRUE(dialog->isShown());  // the delegate keeps it up while the login runs
    // The dialog only hands the entry to its delegate; sending the login is not its job.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(LoginScreensTest, AKnownUsersDialogAsksOnlyForThePasswordAndIgnoresOutsideRegistrations) {
    // Held by a Ptr because the test reads its parent after the dialog has closed and left the
    // scene.
    eng::Ptr<LoginDialog> known(LoginDialog::create(&submit, "bob"));
    ASSERT_TRUE(known);
    EXPECT_EQ(known->getType(), LoginDialog::kLoginDialogTypeKnownUser);
    // The user is fixed by the name passed to create, so there is no box to type one in.
    EXPECT_EQ(known->getUsernameBox(), nullptr);
    EXPECT_EQ(known->loader()->spriteWithUniqueName("parents_placeholder")->parent(), nullptr);  // replaced
    LoginDialog* fresh = LoginDialog::create(&submit);
    ASSERT_NE(fresh, nullptr);

    // Neither dialog has been shown yet: listening starts at creation. Only the dialog for a new
    // user takes the data; the one for "bob" would otherwise get another user's password.
    EventsNotifier::sharedEventsNotifier()->notifyExternalRegsitrationFinished("carla", "secret9");
    EXPECT_EQ(fresh->getUsernameBox()->text(), "carla");
    EXPECT_EQ(fresh->getPasswordBox()->text(), "secret9");
    EXPECT_EQ(known->getPasswordBox()->text(), "");

    known->getPasswordBox()->setText("pw2");
    submit.dismiss = true;
    known->show();
    known->onSelectSubmit();
    // The name comes from the argument of create, as this type has no username box.
    EXPECT_EQ(submit.submits, (std::vector<std::string>{"bob/pw2"}));
    // Closing takes some time; after a simulated second the dialog must have been removed from its
    // parent.
    loop.seconds(1.0);
    EXPECT_EQ(known->parent(), nullptr);
}

TEST_F(LoginScreensTest, ThePasswordParentsAndRulesLinksOpenTheirPagesInTheViewerOnlyWithAConnection) {
    std::vector<std::string> opened;
    // Stands in the web viewer's place and notes the addresses. It holds a reference to the local
    // list, which is why the Navigator is cleared before the test ends.
    Navigator::sharedNavigator()->registerScreen(ScreenId::WebPage, [&opened](const ScreenArgs& args) {
        opened.push_back(args.url);
        return true;
    });
    const std::string site = URLsManager::sharedURLsManager()->getURL(11);
    // Also protects the next line, where size() - 1 would wrap around for an empty string.
    ASSERT_FALSE(site.empty());
    // Cutting the last character keeps base + "/inicio" from getting a double slash.
    const std::string base = site.substr(0, site.size() - 1);  // the site's address ends in "/"
    LoginDialog* fresh = LoginDialog::create(&submit);
    LoginDialog* known = LoginDialog::create(&submit, "bob");
    UserSelectDialog* selection = UserSelectDialog::create(&submit, users({"bob"}));
    ASSERT_TRUE(fresh && known && selection);
    fresh->onSelectForgotPass();
    known->onSelectParents();
    selection->onSelectRules();
    // The two offline calls must add nothing, so the list below holds just the three pages opened
    // before, in the order of the calls.
    connected = false;
    known->onSelectForgotPass();
    selection->onSelectRules();
    Navigator::sharedNavigator()->clear();
    EXPECT_EQ(opened, (std::vector<std::string>{base + "/inicio/modificar-password.html",
                                                base + "/inicio/padres-ingreso.html",
                                                base + "/inicio/reglamento.html"}));
}

TEST_F(LoginScreensTest, SelectionWithoutAUserSessionShowsNoActiveUserAndTheGridTakesItsRoom) {
    // Stored in a variable because both dialogs use it and a second call would insert the users
    // again.
    const std::vector<UserDAO> list = users({"ana", "bob"});
    SessionManager::startAnonymousSession();
    UserSelectDialog* anonymous = UserSelectDialog::create(&submit, list);
    ASSERT_NE(anonymous, nullptr);
    EXPECT_FALSE(anonymous->showsActiveUser());
    ASSERT_NE(anonymous->getGrid(), nullptr);
    const auto& tiles = anonymous->getGrid()->items();
    // One tile per user plus the one for a new user: two users make three tiles, tagged 0, 1 and
    // kNewUserTag. The tag of a user's tile is the index in the list.
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0]->tag(), 0);
    EXPECT_EQ(tiles[1]->tag(), 1);
    EXPECT_EQ(tiles.back()->tag(), UserSelectDialog::kNewUserTag);
    for (const char* name :
         {"active_user_placeholder", "active_user_label_placeholder", "end_session_placeholder"}) {
        // Without a user session the placeholders stay in the layout but hidden. With one, real
        // controls take their place, so the end-session placeholder below has no parent any more.
        ASSERT_NE(anonymous->loader()->spriteWithUniqueName(name), nullptr);
        EXPECT_FALSE(anonymous->loader()->spriteWithUniqueName(name)->visible()) << name;
    }

    startSessionOf("ana");
    UserSelectDialog* active = UserSelectDialog::create(&submit, list);
    ASSERT_NE(active, nullptr);
    EXPECT_TRUE(active->showsActiveUser());
    EXPECT_EQ(active->loader()->spriteWithUniqueName("end_session_placeholder")->parent(),
              nullptr);  // replaced
    ASSERT_NE(active->getGrid(), nullptr);
    // The room that the active user would take goes to the grid, so it is taller in the anonymous
    // dialog.
    EXPECT_GT(anonymous->getGrid()->contentSize().h, active->getGrid()->contentSize().h);
}

TEST_F(LoginScreensTest, TheActiveUserOpensTheProfile) {
    std::vector<std::string> opened;
    Navigator::sharedNavigator()->registerScreen(ScreenId::Profile, [&opened](const ScreenArgs&) {
        opened.push_back("profile");
        return true;
    });
    // The session comes before the dialog, which shows its active user from it.
    startSessionOf("ana");
    UserSelectDialog* dialog = UserSelectDialog::create(&submit, users({"ana"}));
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    dialog->onSelectActiveUser();
    Navigator::sharedNavigator()->clear();
    EXPECT_EQ(opened, std::vector<std::string>{"profile"});
}

TEST_F(LoginScreensTest, ATileOpensTheLoginDialogForItsUserOnlyWithAConnection) {
    UserSelectDialog* dialog = UserSelectDialog::create(&submit, users({"ana"}));
    ASSERT_NE(dialog, nullptr);
    dialog->show();
    const auto& tiles = dialog->getGrid()->items();
    // One stored user and the tile for a new one; index 0 is "ana" and index 1 the new user.
    ASSERT_EQ(tiles.size(), 2u);

    connected = false;
    dialog->onActivateItem(dialog->getGrid(), tiles[0].get());
    // Offline, the tile leads to the connection notice and no login dialog is created.
    EXPECT_EQ(dialog->getLoginDialog(), nullptr);
    EXPECT_EQ(presenter.shown, (std::vector<std::string>{"no-connection"}));

    connected = true;
    dialog->onActivateItem(dialog->getGrid(), tiles[0].get());
    ASSERT_NE(dialog->getLoginDialog(), nullptr);
    EXPECT_EQ(dialog->getLoginDialog()->getUsername(), "ana");
    // The login dialog is placed inside the selection dialog and is not a separate screen.
    EXPECT_EQ(dialog->getLoginDialog()->parent(), dialog);
    dialog->getLoginDialog()->getPasswordBox()->setText("pw1");
    dialog->getLoginDialog()->onSelectSubmit();
    // The login dialog reports to the delegate that was given to the selection dialog.
    EXPECT_EQ(submit.submits, (std::vector<std::string>{"ana/pw1"}));

    // The first login dialog is still up, as the delegate answered false. Choosing the other tile
    // puts a dialog of the new-user type in its place.
    dialog->onActivateItem(dialog->getGrid(), tiles[1].get());
    EXPECT_EQ(dialog->getLoginDialog()->getType(), LoginDialog::kLoginDialogTypeNewUser);

    // Highlighting grows the tile and remembers its scale for the way back.
    eng::GraphNode* tile = tiles[0].get();
    dialog->onSelectItem(dialog->getGrid(), tile);
    loop.seconds(0.25);
    // A tile rests at scale 0.8 and grows to 0.9 while highlighted; once the highlight ends it
    // must return to 0.8 with no rotation left over.
    EXPECT_NEAR(tile->scale(), 0.9f, 0.01f);
    dialog->onUnselectItem(dialog->getGrid(), tile);
    loop.seconds(1.0);
    EXPECT_NEAR(tile->scale(), 0.8f, 0.001f);
    EXPECT_NEAR(tile->rotation(), 0.f, 0.001f);
}

TEST_F(LoginScreensTest, ThePromptAnswersThroughItsDelegate) {
    struct Prompted : PromptLoginDialogDelegate {
        int logins = 0;
        // Counts the call and answers true in one expression, as the count is above zero after the
        // increment.
        bool onPromptLoginDialogClickLogin(PromptLoginDialog*) override { return ++logins > 0; }
    } delegate;
    PromptLoginDialog* prompt = PromptLoginDialog::create(&delegate);
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->onYesNoDialogClickYes(prompt));
    // "No" is accepted as well but does not reach the delegate, so the count stays at the 1 from
    // "yes".
    EXPECT_TRUE(prompt->onYesNoDialogClickNo(prompt));
    EXPECT_EQ(delegate.logins, 1);
    EXPECT_EQ(prompt->yesNoDialogYesString(prompt), "Iniciar\nsesión");
    EXPECT_EQ(prompt->yesNoDialogNoString(prompt), "Continuar");
}

// The whole flow with the app's dialogs: the login control, the dialog, the stand-in's answer.
TEST_F(LoginScreensTest, LoggingInThroughTheDialogsWithTheDemoAccountAndWithAWrongPassword) {
    // Replaces the fixture's recording presenter, so real dialogs appear in the scene; the last
    // line of the test puts the recorder back.
    AccountDialogsPresenter* dialogs = AccountDialogsPresenter::install();
    SessionManager::startAnonymousSession();
    DialogLoginHandler handler;
    // The order matters: the failed attempt comes first, and the right password is then typed into
    // the dialog it left open.
    for (const char* password : {"wrong", "pw1"}) {
        SCOPED_TRACE(password);
        // True only in the first round. In the second the dialog is still up, and its id still
        // leads to it.
        if (handler.shownDialog() == AccountPresenter::kNoDialog) {
            handler.presentLogin(scene);
        }
        auto* login = dynamic_cast<LoginDialog*>(dialogs->dialogFor(handler.shownDialog()));
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(login->getType(), LoginDialog::kLoginDialogTypeNewUser);
        login->getUsernameBox()->setText("ana");
        login->getPasswordBox()->setText(password);
        login->onSelectSubmit();
        const bool good = std::string(password) == "pw1";
        // The two rounds end differently: a good login when the user's session is current and the
        // handler has no dialog left, a bad one when a message appears. The message is not looked
        // at in the good round, where the one from before could still be showing.
        ASSERT_TRUE(testframes::frameUntil([&] {
            Session* s = SessionManager::instance()->currentSession();
            return good ? (s != nullptr && s->getUsername() == "ana" &&
                           handler.shownDialog() == AccountPresenter::kNoDialog)
                        : !messagesShown().empty();
        }));
        if (!good) {
            EXPECT_EQ(messagesShown(),
                      (std::vector<std::string>{"Oops, hubo un error. Intenta nuevamente."}));
            EXPECT_TRUE(login->isShown());  // stays up so the password can be corrected
        }
    }
    AccountPresenter::setShared(&presenter);
}

}  // namespace
