/*
 * Runs the login, logout and synchronisation flows end to end against the test server. A test
 * starts a handler, steps frames with testframes::frameUntil until a recording delegate has heard
 * an outcome, and then compares the callbacks, the requests the server saw, the current session
 * and the stored user data. Answers that must be late or altered are given to the server as faults
 * before the request they are meant for is sent. The fixture supplies the presenter that records
 * dialogs, the events list and the connected switch, so a test that changes one of them does so
 * before calling the handler.
 */
#include <gtest/gtest.h>

#include "Classes/account/AccountTestSupport.h"
#include "account/AnonymousDataExporter.h"
#include "account/AutoLoginHandler.h"
#include "account/DialogLoginHandler.h"
#include "account/LoginInfoContainer.h"
#include "account/PasswordCache.h"
#include "storage/GemsTransactionsDAO.h"
#include "storage/KeyStoreCipher.h"
#include "storage/UserComicsDAO.h"
#include "storage/UsersDAO.h"
#include "sync/SyncRunLease.h"

namespace {

using accounttest::AccountFixture;
using accounttest::RecordingSyncDelegate;

// A login handler whose outcomes the test reads.
class ProbeLoginHandler : public LoginHandler {
public:
    using LoginHandler::startSessionAfterLogin;
    // Only records the answer and starts no session, so a test that wants one calls
    // startSessionAfterLogin itself.
    void onLoginFinished(const LoginDTO& record, const std::string& userData) override {
        records.push_back(record);
        this->userData = userData;
    }
    void onLoginFailed(const std::string& userData) override {
        ++failures;
        this->userData = userData;
    }
    void onSynchronizerFinished(UserDataSynchronizer*) override { ++syncEnds; }
    // An error counts as an end too, so waiting for syncEnds > 0 covers both outcomes and
    // syncErrors then tells which one it was.
    void onSynchronizerError(UserDataSynchronizer*) override { ++syncEnds, ++syncErrors; }
    // Stays true after the first answer, so a probe serves one login; the loops below build a new
    // one for each request.
    bool answered() const { return !records.empty() || failures > 0; }

    std::vector<LoginDTO> records;
    int failures = 0;
    int syncEnds = 0;
    int syncErrors = 0;
    std::string userData;
};

// Writes the callbacks of both handler kinds in the same words, so dialog and automatic logins can
// be compared with the same expected lists.
class Listener : public DialogLoginHandlerDelegate, public AutoLoginHandlerDelegate {
public:
    void onDialogLoginStarted(DialogLoginHandler*) override { heard.push_back("started"); }
    void onDialogLoginFinished(DialogLoginHandler*, bool ok) override {
        heard.push_back(ok ? "finished" : "failed");
    }
    void onAutoLoginStarted(AutoLoginHandler*) override { heard.push_back("started"); }
    void onAutoLoginFinished(AutoLoginHandler*, bool ok) override {
        heard.push_back(ok ? "finished" : "failed");
    }
    // Looks at the last entry only: {"started"} is still running, {"started", "failed"} has ended.
    // A listener used for a second login must be cleared first, or the old ending would stop the
    // wait at once.
    bool ended() const { return !heard.empty() && (heard.back() == "finished" || heard.back() == "failed"); }
    std::vector<std::string> heard;
};

class LoginFlowTest : public AccountFixture {
protected:
    void addUser(const std::string& name) {
        ProfileDTO profile;
        profile.username = name;
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(UsersDAO().insertUser(profile));
    }
    // A login answer of the stand-in, replayed with other headers or fields.
    std::string loginBody() {
        // Uses LoginRequest directly instead of a handler, so this extra login adds nothing to
        // events. The checks are EXPECT because ASSERT cannot be used in a function that returns a
        // value.
        LoginRequest request;
        EXPECT_TRUE(request.init("ana", "pw1"));
        httphelper::Response response;
        EXPECT_TRUE(request.send(response));
        return httphelper::charVectorToString(response.body);
    }
    bool currentIs(const std::string& name) {
        // Without a session the answer is false, so the check needs no null test at the call.
        Session* s = SessionManager::instance()->currentSession();
        return s != nullptr && s->getUsername() == name;
    }
    Listener listener;
};

TEST_F(LoginFlowTest, AutomaticLoginWithACachedPasswordInEitherFormRunsToTheEndOfTheSync) {
    for (bool plainForm : {true, false}) {
        // Forgets the requests of the round before, so the counts of 1 below hold for each round
        // alone.
        ASSERT_TRUE(server.reset());
        addUser("ana");
        if (plainForm) {
            // Written straight to the user's row, because PasswordCache::save would store the
            // protected form.
            ASSERT_TRUE(UsersDAO().getUser("ana").setCachedPassword("099072099120"));
        } else {
            ASSERT_TRUE(PasswordCache::save("ana", "pw1"));
        }
        // Declared before the handler, so it is destroyed after it and the handler's delegate
        // pointer stays valid. A new one per round also makes ended() begin as false.
        Listener heard;
        AutoLoginHandler handler;
        handler.setDelegate(&heard);
        ASSERT_TRUE(handler.startAutoLogin("ana"));
        ASSERT_TRUE(testframes::frameUntil([&] { return heard.ended(); }));
        EXPECT_EQ((std::vector<std::string>{"started", "finished"}), heard.heard);
        EXPECT_TRUE(currentIs("ana"));
        EXPECT_EQ(1u, sent("POST", "/es/api/gw").size());
        EXPECT_EQ(1u, sent("GET", "/auth/cloudfolder/read").size());
        EXPECT_EQ(1u, sent("PUT", "/profiles/me/monetizations").size());
        EXPECT_EQ(1u, sent("GET", "/es/api/appsettings/").size());
        // Holds for both forms: a password found in the plain form is saved again protected once
        // it has been read.
        EXPECT_TRUE(KeyStoreCipher::isProtected(UsersDAO().getUser("ana").getCachedPassword()));
    }
    // The server reset does not touch events, so both rounds have left their entry.
    EXPECT_EQ((std::vector<std::string>{"usuario|login ok|", "usuario|login ok|"}), events);
}

TEST_F(LoginFlowTest, AutomaticLoginNeedsAUserAndACachedPasswordAndAFailureKeepsTheCache) {
    AutoLoginHandler handler;
    handler.setDelegate(&listener);
    addUser("ana");
    // Three refusals: an empty name, a user without a cached password and a user who does not
    // exist. Each is told by the return value alone, with no "started" callback and no request.
    EXPECT_FALSE(handler.startAutoLogin(""));
    EXPECT_FALSE(handler.startAutoLogin("ana"));
    EXPECT_FALSE(handler.startAutoLogin("nobody"));
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_TRUE(server.requests().empty());

    ASSERT_TRUE(PasswordCache::save("ana", "wrong"));
    // True means only that the login got under way. That the password is wrong is known when the
    // server answers, and comes through the delegate.
    ASSERT_TRUE(handler.startAutoLogin("ana"));
    ASSERT_TRUE(testframes::frameUntil([&] { return listener.ended(); }));
    EXPECT_EQ((std::vector<std::string>{"started", "failed"}), listener.heard);
    EXPECT_EQ("wrong", PasswordCache::read("ana"));
    // No session existed before this login, and the failure leaves it that way.
    EXPECT_EQ(nullptr, SessionManager::instance()->currentSession());
    EXPECT_EQ(std::vector<std::string>{"usuario|login error|"}, events);
}

TEST_F(LoginFlowTest, DialogLoginRunsToTheEndOfTheSyncAndCachesAFirstLoginsPassword) {
    // This anonymous session has no comic stored, so the login goes straight on. With data to
    // move, the import question comes first, as the last test shows.
    SessionManager::startAnonymousSession();
    DialogLoginHandler handler;
    handler.setDelegate(&listener);
    handler.presentLogin(nullptr);
    ASSERT_EQ(std::vector<std::string>{"login"}, presenter.shown);
    // Kept now, so that the dismissal checked after the login is known to be that of this very
    // dialog.
    const AccountPresenter::DialogId dialog = handler.shownDialog();
    handler.presentLogin(nullptr);  // one of its dialogs is up: nothing more
    EXPECT_EQ(1u, presenter.shown.size());

    handler.onLoginDialogSelectedSubmit(dialog, "ana", "pw1");
    // Already set when the submit returns, before a frame has run.
    EXPECT_TRUE(presenter.loading);
    ASSERT_TRUE(testframes::frameUntil([&] { return listener.ended(); }));
    EXPECT_EQ((std::vector<std::string>{"started", "finished"}), listener.heard);
    EXPECT_FALSE(presenter.loading);
    EXPECT_TRUE(presenter.has("dismiss " + std::to_string(dialog)));
    EXPECT_TRUE(presenter.has("loading: Actualizando..."));
    EXPECT_TRUE(currentIs("ana"));
    // The location comes from a header of the answer and not from its body:
    // GeoIPHeaderDecidesTheStartedLocation replays the same body without the header and gets 0.
    EXPECT_EQ(Session::kStartedLocationArgentina,
              SessionManager::instance()->currentSession()->getStartedLocation());
    EXPECT_EQ("pw1", PasswordCache::read("ana"));
    EXPECT_EQ(1u, sent("GET", "/es/api/appsettings/").size());
    EXPECT_EQ(std::vector<std::string>{"usuario|login ok|"}, events);
}

TEST_F(LoginFlowTest, HandlerDestroyedDuringItsSynchronizationHearsNothingMore) {
    // Held by pointer so that it can be destroyed in the middle of the run.
    auto handler = std::make_unique<DialogLoginHandler>();
    handler->setDelegate(&listener);
    handler->onLoginDialogSelectedSubmit(1, "ana", "pw1");
    // This loading text marks the point where the login is over and the synchronisation has begun,
    // so the session and its synchronizer exist from here on.
    ASSERT_TRUE(testframes::frameUntil([&] { return presenter.has("loading: Actualizando..."); }));
    // Reached through the session, which stays current, so the pointer can still be used after the
    // handler is gone.
    UserDataSynchronizer* synchronizer = SessionManager::instance()->currentSession()->getSynchronizer();
    ASSERT_EQ(UserDataSynchronizer::kStateRunning, synchronizer->currentState());
    handler.reset();
    // Destroying the handler cancels its run at once; no frame is needed for the state to change.
    EXPECT_EQ(UserDataSynchronizer::kStateIdle, synchronizer->currentState());
    // Idle does not mean that the worker has ended. The test waits for it and then steps five more
    // frames, so that a callback still on its way would have arrived before the list is checked.
    ASSERT_TRUE(testframes::frameUntil([] { return UserDataSynchronizer::runningWorkers() == 0; }));
    for (int i = 0; i < 5; ++i) {
        eng::Stage::instance()->frame(1.f / 60.f);
    }
    EXPECT_EQ(std::vector<std::string>{"started"}, listener.heard);
    // Another caller's run is not this handler's to cancel.
    ASSERT_TRUE(testframes::frameUntil([] { return !SyncRunLease::isHeld("ana"); }));
    RecordingSyncDelegate other;
    // This run is started by the test itself. The handler created and destroyed next has started
    // none, so its destructor must leave this one to finish.
    ASSERT_TRUE(synchronizer->synchronize(&other));
    { DialogLoginHandler passerBy; }
    ASSERT_TRUE(testframes::frameUntil([&] { return other.ended(); }));
    EXPECT_EQ(1, other.finished);
}

TEST_F(LoginFlowTest, FailedDialogLoginShowsTheErrorAndKeepsTheSession) {
    // The pointer is kept to prove that the same session object survives the failure, not merely
    // that some anonymous session is current.
    Session* anonymous = SessionManager::startAnonymousSession();
    DialogLoginHandler handler;
    handler.setDelegate(&listener);
    handler.onLoginDialogSelectedSubmit(1, "ana", "not her password");
    ASSERT_TRUE(testframes::frameUntil([&] { return listener.ended(); }));
    EXPECT_EQ((std::vector<std::string>{"started", "failed"}), listener.heard);
    EXPECT_TRUE(presenter.has("message 1: Oops, hubo un error. Intenta nuevamente."));
    EXPECT_FALSE(presenter.loading);
    EXPECT_EQ(anonymous, SessionManager::instance()->currentSession());
    // A password is cached only after a login that worked; a rejected one leaves nothing to read.
    EXPECT_EQ("", PasswordCache::read("ana"));
    EXPECT_EQ(std::vector<std::string>{"usuario|login error|"}, events);
}

TEST_F(LoginFlowTest, GeoIPHeaderDecidesTheStartedLocation) {
    const std::string body = loginBody();
    struct Case {
        const char* header;  // null: no such header
        int location;
    };
    // The value must match exactly: "AR" gives 1, while "ar", another country and a missing header
    // all give 0.
    for (const Case& c : {Case{nullptr, 0}, Case{"AR", 1}, Case{"BR", 0}, Case{"ar", 0}}) {
        // The body is that of a good login in all four cases, so the header alone can change the
        // result.
        Json::Value answer = fault("POST", "/es/api/gw", 200, body);
        if (c.header != nullptr) {
            answer["headers"]["GeoIP_Country_code"] = c.header;
        }
        ASSERT_TRUE(server.fault(answer));
        ProbeLoginHandler handler;
        ASSERT_TRUE(handler.sendLoginRequest("ana", "pw1", "data"));
        ASSERT_TRUE(testframes::frameUntil([&] { return handler.answered(); }));
        ASSERT_EQ(1u, handler.records.size());
        // The null case is named "none" because a null char pointer must not be streamed.
        EXPECT_EQ(c.location, handler.records[0].startedLocation) << (c.header ? c.header : "none");
        EXPECT_EQ("data", handler.userData);
    }
}

TEST_F(LoginFlowTest, ProfilesThatAreNotCompleteOrNameTheAnonymousUserFailTheLogin) {
    Json::Value answer;
    ASSERT_TRUE(Json::Reader().parse(loginBody(), answer));
    Json::Value anonymous = answer;
    // The anonymous name is reserved, so an answer carrying it is refused even though the rest of
    // it is complete.
    anonymous["profile"]["username"] = Session::kAnonymousUsername;
    Json::Value partial = answer;
    // Here the profile is good and only the token is absent.
    partial.removeMember("access_token");
    for (const Json::Value& body : {anonymous, partial}) {
        ASSERT_TRUE(server.fault(fault("POST", "/es/api/gw", 200, Json::FastWriter().write(body))));
        ProbeLoginHandler handler;
        ASSERT_TRUE(handler.sendLoginRequest("ana", "pw1", "u"));
        ASSERT_TRUE(testframes::frameUntil([&] { return handler.answered(); }));
        // Both bodies arrive with status 200, so it is their content that turns the login into a
        // failure.
        EXPECT_EQ(1, handler.failures);
        EXPECT_TRUE(handler.records.empty());
    }
    EXPECT_EQ((std::vector<std::string>{"usuario|login error|", "usuario|login error|"}), events);
}

TEST_F(LoginFlowTest, LoginControlOffersTheOtherUsersOrTheLoginDialog) {
    addUser("ana");
    addUser("bob");
    LoginDTO ana;
    ana.profile.username = "ana";
    ana.accessToken = "t";
    SessionManager::startSession(ana);
    {
        // Each step takes a new handler, since one whose dialog is still up shows nothing more.
        // The list names only "bob", because "ana" is the current user.
        DialogLoginHandler handler;
        handler.presentLogin(nullptr);
    }
    // With "bob" gone there is no other user to switch to, so the login dialog comes up instead of
    // the list.
    ASSERT_TRUE(UsersDAO().deleteUser("bob"));
    {
        DialogLoginHandler handler;
        handler.presentLogin(nullptr);
    }
    connected = false;
    {
        DialogLoginHandler handler;
        handler.presentLogin(nullptr);
        // The connection notice is not one of the handler's own dialogs, so no id is kept for it.
        EXPECT_EQ(AccountPresenter::kNoDialog, handler.shownDialog());
    }
    EXPECT_EQ((std::vector<std::string>{"users: bob", "login", "no-connection"}), presenter.shown);
}

TEST_F(LoginFlowTest, CloudKeyAnsweredAfterTheSessionChangedIsNotLinked) {
    const LoginDTO record = login();
    Json::Value slow;
    slow["path"] = "/es/api/auth/cloudfolder/read";
    // The delay leaves time to change the session while the key is still awaited. The answer
    // itself is good, so the error below can only come from that change.
    slow["delay"] = 0.5;
    slow["status"] = 200;
    slow["body"] = "{\"cloudfolder_key\":\"" + cloudKey(record.accessToken) + "\"}";
    ASSERT_TRUE(server.fault(slow));
    ProbeLoginHandler handler;
    handler.startSessionAfterLogin(false, record);
    // The session is in place as soon as the call returns, before the cloud key has been answered.
    ASSERT_TRUE(currentIs("ana"));
    SessionManager::startAnonymousSession();
    ASSERT_TRUE(testframes::frameUntil([&] { return handler.syncEnds > 0; }));
    // The handler still hears an end, as an error, and nothing is sent for the user who has left.
    EXPECT_EQ(1, handler.syncErrors);
    EXPECT_TRUE(sent("PUT", "/profiles/me/monetizations").empty());
    EXPECT_TRUE(sent("", "/appsettings/").empty());
}

// Puts the user's name in each entry, because the current session is already the anonymous one
// when these callbacks arrive.
class EndListener : public SessionEndHandlerDelegate {
public:
    void onFinalSynchronizationStarted(const std::string& user) override {
        heard.push_back("started " + user);
    }
    void onFinalSynchronizationEnded(const std::string& user, bool ok) override {
        heard.push_back((ok ? "ended " : "failed ") + user);
    }
    std::vector<std::string> heard;
};

TEST_F(LoginFlowTest, LogoutOnlineRunsAFinalSynchronizationAfterTheSessionIsGone) {
    Session* session = SessionManager::startSession(login());
    // The session is started here without a login handler, whose run would have asked for the key,
    // so the folder is linked by hand.
    session->getSynchronizer()->linkCloudFolder(cloudKey(session->getAccessToken()));
    ASSERT_TRUE(session->appInventory()->addGems(7));
    EndListener heard;
    // Returns the new anonymous session right away, while a copy goes on synchronising the user
    // who left.
    Session* anonymous = SessionEndHandler::sharedSessionEndHandler()->logout(&heard);
    ASSERT_NE(nullptr, anonymous);
    EXPECT_TRUE(anonymous->isAnonymousSession());
    EXPECT_EQ(1u, SessionEndHandler::sharedSessionEndHandler()->runningCopies());
    ASSERT_TRUE(testframes::frameUntil(
        [] { return SessionEndHandler::sharedSessionEndHandler()->runningCopies() == 0; }));
    EXPECT_EQ((std::vector<std::string>{"started ana", "ended ana"}), heard.heard);
    EXPECT_EQ(1u, sent("PUT", "/profiles/me/monetizations").size());
    EXPECT_EQ(1u, sent("GET", "/es/api/appsettings/").size());
    // Read from storage, since the user's session is gone. The empty transaction table shows that
    // the 7 gems were reported and will not be sent again.
    EXPECT_DOUBLE_EQ(42, UsersDAO().getUser("ana").getGems());
    SQLDatabase database(DatabaseFiles::pathFor(DatabaseFiles::userDatabaseName("ana")));
    EXPECT_TRUE(GemsTransactionsDAO(&database).allTransactions().empty());
}

TEST_F(LoginFlowTest, LogoutOfflineSkipsTheFinalSynchronization) {
    Session* session = SessionManager::startSession(login());
    ASSERT_TRUE(session->appInventory()->addGems(7));
    // Drops the login's request, so the empty list at the end speaks for the logout alone.
    ASSERT_TRUE(server.reset());
    connected = false;
    EndListener heard;
    Session* anonymous = SessionEndHandler::sharedSessionEndHandler()->logout(&heard);
    ASSERT_NE(nullptr, anonymous);
    EXPECT_TRUE(anonymous->isAnonymousSession());
    EXPECT_EQ(0u, SessionEndHandler::sharedSessionEndHandler()->runningCopies());
    // No copy runs, so there is nothing to wait for; a few frames give an unexpected callback the
    // chance to show up.
    for (int i = 0; i < 5; ++i) {
        eng::Stage::instance()->frame(1.f / 60.f);
    }
    EXPECT_TRUE(heard.heard.empty());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(LoginFlowTest, LoginWhileTheLogoutCopyStillRunsEndsWithoutReportingTheGemsTwice) {
    const LoginDTO record = login();
    Session* session = SessionManager::startSession(record);
    ASSERT_TRUE(session->appInventory()->addGems(7));
    Json::Value slow;
    slow["path"] = "/es/api/profiles/me/monetizations";
    // Keeps the copy busy with the gems report for half a second, long enough for the same user to
    // log in again.
    slow["delay"] = 0.5;
    slow["status"] = 200;
    slow["body"] = "{\"coins\":120,\"gems\":42}";
    ASSERT_TRUE(server.fault(slow));
    // The delegate is optional; this test follows the copy through runningCopies instead.
    SessionEndHandler::sharedSessionEndHandler()->logout();
    ASSERT_EQ(1u, SessionEndHandler::sharedSessionEndHandler()->runningCopies());

    ProbeLoginHandler handler;
    handler.startSessionAfterLogin(false, record);
    // Waits for both runs, as either may end first.
    ASSERT_TRUE(testframes::frameUntil([&] {
        return handler.syncEnds > 0 && SessionEndHandler::sharedSessionEndHandler()->runningCopies() == 0;
    }));
    // The new login's synchronisation ends with an error instead of hanging, and the single PUT
    // shows that the 7 gems were reported once, by the copy.
    EXPECT_EQ(1, handler.syncErrors);
    EXPECT_EQ(1u, sent("PUT", "/profiles/me/monetizations").size());
    EXPECT_DOUBLE_EQ(42, UsersDAO().getUser("ana").getGems());
}

TEST_F(LoginFlowTest, ImportQuestionNoKeepsTheAnonymousDataAndYesMovesIt) {
    SessionManager::startAnonymousSession();
    ASSERT_TRUE(SessionManager::instance()->currentSession()->userComicsDao()->insertComic(
        UserComicDTO{300, 0, "made anonymously"}));
    // "No" has to come first: it leaves the anonymous data in place for the second round, while
    // "yes" moves it away.
    for (bool yes : {false, true}) {
        // Without clearing both lists, the waits below would be met by the entries of the first
        // round.
        presenter.shown.clear();
        listener.heard.clear();
        DialogLoginHandler handler;
        handler.setDelegate(&listener);
        handler.onLoginDialogSelectedSubmit(1, "ana", "pw1");
        ASSERT_TRUE(testframes::frameUntil([&] { return presenter.has("import"); }));
        // Loading is taken down while the question waits for an answer.
        EXPECT_FALSE(presenter.loading);
        LoginInfoContainer* container = presenter.importContainer;
        // The test takes over the presenter's reference and releases it below, after the handler
        // has had its answer.
        presenter.importContainer = nullptr;
        ASSERT_NE(nullptr, container);
        EXPECT_EQ("ana", container->getLoginInfo().profile.username);
        EXPECT_TRUE(yes ? handler.onImportAnonymousDialogClickYes(handler.shownDialog(), container)
                        : handler.onImportAnonymousDialogClickNo(handler.shownDialog(), container));
        container->release();
        ASSERT_TRUE(testframes::frameUntil([&] { return listener.ended(); }));
        EXPECT_EQ((std::vector<std::string>{"started", "finished"}), listener.heard);
        EXPECT_TRUE(currentIs("ana"));
        EXPECT_EQ("pw1", PasswordCache::read("ana"));
        UserComicsDAO anaComics("ana");
        if (!yes) {
            EXPECT_TRUE(AnonymousDataExporter::existsAnonymousData());
            EXPECT_EQ(0, anaComics.getComic(300).created);
            // Goes back to the anonymous user, so the second login again finds data to ask about.
            SessionManager::startAnonymousSession();
        } else {
            // The server is not reset between rounds, so the single upload counted below also
            // shows that "no" sent nothing of this comic.
            EXPECT_FALSE(AnonymousDataExporter::existsAnonymousData());
            EXPECT_EQ("made anonymously", anaComics.getComic(300).data);
            // Marked during the move, so the first synchronisation already uploaded it.
            EXPECT_EQ(1u, sent("PUT", "/usercomic_300").size());
        }
    }
}

}  // namespace
