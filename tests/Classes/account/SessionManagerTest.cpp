/*
 * These tests drive the session manager through a real start of anonymous and named sessions and
 * then read back what it left behind: the current session, the observer calls and the rows in the
 * users table. A login record built by one helper feeds the named sessions, so expected tokens,
 * gems and friends follow from the user name. The manager is a singleton shared between tests,
 * which is why an observer has to be taken off it before the fixture goes away.
 */
#include <gtest/gtest.h>

#include "Classes/account/AccountTestSupport.h"
#include "storage/FriendsDAO.h"
#include "storage/KeyStoreCipher.h"
#include "storage/UsersDAO.h"

namespace {

using accounttest::AccountFixture;

// Flattens both callbacks into one list of strings, so a single comparison checks the order of
// calls as well as their number.
class RecordingObserver : public SessionObserver {
public:
    void onSessionStarted(Session* s) override { heard.push_back("started " + s->getUsername()); }
    void onSessionEnded(Session* s) override { heard.push_back("ended " + s->getUsername()); }
    std::vector<std::string> heard;
};

class SessionManagerTest : public AccountFixture {
protected:
    // The manager keeps a pointer to a member of this fixture; left registered, it would dangle
    // once the test object is destroyed. Tests that never added the observer pass through here
    // too.
    void TearDown() override {
        SessionManager::instance()->removeObserver(&observer);
        AccountFixture::TearDown();
    }
    // The token is derived from the name, so "ana" yields "token-ana"; the 12 gems and the one
    // friend, bob, are the same for every record.
    LoginDTO record(const std::string& name) {
        LoginDTO r;
        r.profile.username = name;
        r.profile.monetization.gems = 12;
        r.accessToken = "token-" + name;
        FriendDTO f;
        f.username = "bob";
        f.friendId = 7;
        r.friendship.friends.push_back(f);
        return r;
    }
    RecordingObserver observer;
};

TEST_F(SessionManagerTest, SessionsReplaceEachOtherAndObserversHearEndThenStart) {
    SessionManager* manager = SessionManager::instance();
    manager->addObserver(&observer);
    // The second registration must have no effect: with two entries, each of the three expected
    // events would be heard twice.
    manager->addObserver(&observer);

    Session* anonymous = SessionManager::startAnonymousSession();
    ASSERT_NE(nullptr, anonymous);
    EXPECT_TRUE(anonymous->isAnonymousSession());
    EXPECT_EQ(nullptr, anonymous->getSynchronizer());
    EXPECT_EQ(Session::kStartedLocationOther, anonymous->getStartedLocation());

    LoginDTO ana = record("ana");
    ana.startedLocation = 1;
    Session* session = SessionManager::startSession(ana);
    ASSERT_NE(nullptr, session);
    EXPECT_EQ(session, manager->currentSession());
    EXPECT_EQ(
        (std::vector<std::string>{"started __anonymous_user__", "ended __anonymous_user__", "started ana"}),
        observer.heard);
    EXPECT_EQ("token-ana", session->getAccessToken());
    EXPECT_EQ(Session::kStartedLocationArgentina, session->getStartedLocation());
    ASSERT_NE(nullptr, session->getSynchronizer());
    EXPECT_EQ("ana", session->getSynchronizer()->getUsername());

    UsersDAO users;
    UserDAO row = users.getUser("ana");
    EXPECT_EQ("token-ana", row.getLastAccessToken());
    EXPECT_DOUBLE_EQ(12, row.getGems());
    ASSERT_EQ(1u, session->friendsDao()->allFriends().size());
    EXPECT_EQ("bob", session->friendsDao()->allFriends()[0].username);
    EXPECT_EQ(12u, session->appInventory()->availableGems());

    // Once removed, the observer misses both the end of ana's session and the new anonymous start,
    // so the count stays at 3.
    manager->removeObserver(&observer);
    SessionManager::startAnonymousSession();
    EXPECT_EQ(3u, observer.heard.size());
}

TEST_F(SessionManagerTest, TheLatestSessionIsTheLastStartedEvenWithinOneSecond) {
    UsersDAO users;
    SessionManager::startAnonymousSession();
    ASSERT_NE(nullptr, SessionManager::startSession(record("ana")));
    // No time passes between these starts by design of the test, so a timestamp in whole seconds
    // could not tell ana, bob and the anonymous user apart.
    EXPECT_EQ("ana", users.getLastSessionUser().getUsername());
    ASSERT_NE(nullptr, SessionManager::startSession(record("bob")));
    EXPECT_EQ("bob", users.getLastSessionUser().getUsername());
    SessionManager::startAnonymousSession();
    EXPECT_EQ(Session::kAnonymousUsername, users.getLastSessionUser().getUsername());
    ASSERT_NE(nullptr, SessionManager::startSession(record("ana")));
    EXPECT_EQ("ana", users.getLastSessionUser().getUsername());
}

TEST_F(SessionManagerTest, AnonymousRowIsMadeOnceAndNeverListed) {
    SessionManager::startAnonymousSession();
    UsersDAO users;
    ASSERT_TRUE(users.existsUser(Session::kAnonymousUsername));
    // The 4 gems act as a marker: a row created afresh by the second anonymous start would not
    // carry them.
    ASSERT_TRUE(users.getUser(Session::kAnonymousUsername).setGems(4));
    SessionManager::startAnonymousSession();
    EXPECT_DOUBLE_EQ(4, users.getUser(Session::kAnonymousUsername).getGems());
    SessionManager::startSession(record("ana"));
    std::vector<UserDAO> listed = users.allUsers();
    ASSERT_EQ(1u, listed.size());
    EXPECT_EQ("ana", listed[0].getUsername());
}

TEST_F(SessionManagerTest, RecordsWithoutAUserOrWithTheAnonymousNameStartNothing) {
    Session* current = SessionManager::startAnonymousSession();
    // An empty name and the reserved anonymous name are both refused with null, and the session
    // already running must stay the current one.
    for (const std::string& name : {std::string(), std::string(Session::kAnonymousUsername)}) {
        EXPECT_EQ(nullptr, SessionManager::startSession(record(name)));
        EXPECT_EQ(current, SessionManager::instance()->currentSession());
    }
}

}  // namespace
