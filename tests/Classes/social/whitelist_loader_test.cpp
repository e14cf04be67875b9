/*
 * Checks how a MessagesWhitelistLoader downloads a region's phrase tree, stores it through
 * MessageWhitelistDAO and tells its observers. The fixture logs in and makes a loader; a test may
 * prepare a server answer, then registers Recorders, starts a download and runs frames until an
 * ending is heard. The work happens on a worker thread, but notifications are posted and wait for
 * a frame. Results are judged by the shared log, the stored tree and the requests the server
 * received.
 */
#include <gtest/gtest.h>
#include <json/json.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Classes/account/AccountTestSupport.h"
#include "service/ServiceEnvironment.h"
#include "social/MessagesWhitelistLoader.h"
#include "social/MessagesWhitelistLoaderObserver.h"
#include "storage/MessageWhitelistDAO.h"

namespace {

// Records what it hears as "name:begin", "name:finish", "name:fail", and on which thread.
class Recorder : public MessagesWhitelistLoaderObserver {
public:
    Recorder(const std::string& name, std::vector<std::string>& log) : name_(name), log_(log) {}
    void onMessagesWhitelistLoaderBegin(MessagesWhitelistLoader* l) override { hear("begin", l); }
    void onMessagesWhitelistLoaderFinish(MessagesWhitelistLoader* l) override { hear("finish", l); }
    void onMessagesWhitelistLoaderFail(MessagesWhitelistLoader* l) override { hear("fail", l); }

    std::function<void(MessagesWhitelistLoader*)> onEnd;
    std::thread::id thread;

private:
    // The entry is logged before the callback runs, so it is there even when the callback
    // unregisters this recorder.
    void hear(const char* what, MessagesWhitelistLoader* loader) {
        log_.push_back(name_ + ":" + what);
        thread = std::this_thread::get_id();
        if (onEnd && std::string(what) != "begin") {
            onEnd(loader);
        }
    }
    std::string name_;
    std::vector<std::string>& log_;
};

class WhitelistLoaderTest : public accounttest::AccountFixture {
protected:
    void SetUp() override {
        AccountFixture::SetUp();
        token = login().accessToken;
        ASSERT_FALSE(token.empty());
        server.reset();
        loader = std::make_unique<MessagesWhitelistLoader>();
    }
    // The language setting is static and outlives a test: left on Portuguese, later downloads
    // would ask for the BR list and miss the answers prepared for AR. The loader goes before the
    // base fixture is taken down.
    void TearDown() override {
        ServiceEnvironment::setPortuguese(false);
        loader.reset();
        AccountFixture::TearDown();
    }

    // Runs frames until the newest entry is an ending. Only the last entry is looked at, so a test
    // that downloads twice must clear the log in between, or the earlier ending would satisfy the
    // second wait.
    bool ended() {
        return testframes::frameUntil([this] {
            return !log.empty() && (log.back().find(":finish") != std::string::npos ||
                                    log.back().find(":fail") != std::string::npos);
        });
    }
    // Puts a one-phrase tree (id 5, "viejo") in storage, so that a failed download has something
    // to lose.
    void storeOld() {
        MessageWhitelistEntryDTO old;
        old.id = 5;
        old.text = "viejo";
        old.usable = true;
        MessageWhitelistDTO tree;
        tree.entries = {old};
        ASSERT_TRUE(MessageWhitelistDAO().insertWhitelist(tree));
    }
    Json::Value whitelistAnswer(int status, const std::string& body) {
        return fault("GET", "/es/api/messages/whitelist/AR", status, body);
    }

    std::string token;
    std::unique_ptr<MessagesWhitelistLoader> loader;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(WhitelistLoaderTest, ADownloadStoresTheRegionsTreeAndTellsObserversOnTheDrawingThread) {
    Recorder a("a", log);
    EXPECT_FALSE(loader->isWhitelistLoaded());
    loader->addObserver(&a);
    // Added twice on purpose: the second add is ignored, so the log below holds one begin and one
    // finish rather than two of each.
    loader->addObserver(&a);
    EXPECT_EQ(loader->observerCount(), 1u);
    ASSERT_TRUE(loader->downloadWhitelist(token));
    ASSERT_TRUE(ended());
    EXPECT_EQ(log, (std::vector<std::string>{"a:begin", "a:finish"}));
    // The frames run on the test's own thread, so an equal id shows that the call did not come
    // from the worker.
    EXPECT_EQ(a.thread, std::this_thread::get_id());
    EXPECT_TRUE(loader->isWhitelistLoaded());
    EXPECT_EQ(MessageWhitelistDAO().getTextFromId(12), "Hola [USERNAME]");
    MessageWhitelistDTO stored;
    ASSERT_TRUE(MessageWhitelistDAO().readWhitelist(stored));
    ASSERT_EQ(stored.entries.size(), 2u);
    EXPECT_EQ(stored.entries[1].text, "Jugar");
    EXPECT_EQ(sent("GET", "/messages/whitelist/").size(), 1u);
    EXPECT_EQ(sent("GET", "/es/api/messages/whitelist/AR?access_token=").size(), 1u);
}

TEST_F(WhitelistLoaderTest, PortugueseDownloadsTheBrazilianList) {
    ServiceEnvironment::setPortuguese(true);
    EXPECT_EQ(MessagesWhitelistLoader::currentRegion(), "BR");
    Recorder a("a", log);
    loader->addObserver(&a);
    ASSERT_TRUE(loader->downloadWhitelist(token));
    ASSERT_TRUE(ended());
    EXPECT_EQ(log.back(), "a:finish");
    EXPECT_EQ(sent("GET", "/br/api/messages/whitelist/BR").size(), 1u);
}

TEST_F(WhitelistLoaderTest, NotificationsArePostedAndWaitForTheNextFrame) {
    Recorder a("a", log);
    loader->addObserver(&a);
    ASSERT_TRUE(loader->downloadWhitelist(token));
    // The worker is done (parsed and stored) without any frame running: nothing has been heard yet.
    ASSERT_TRUE(testframes::waitFor([this] { return !loader->isDownloading(); }));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(loader->isWhitelistLoaded());
    eng::Stage::instance()->frame(1.f / 60.f);
    EXPECT_EQ(log, (std::vector<std::string>{"a:begin", "a:finish"}));
}

TEST_F(WhitelistLoaderTest, AnEmptyTokenStartsNothingAndTellsNobody) {
    Recorder a("a", log);
    loader->addObserver(&a);
    EXPECT_FALSE(loader->downloadWhitelist(""));
    EXPECT_FALSE(loader->isDownloading());
    for (int i = 0; i < 5; ++i) {
        eng::Stage::instance()->frame(1.f / 60.f);
    }
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(sent("GET", "/messages/whitelist/").empty());
}

TEST_F(WhitelistLoaderTest, EveryFailureTellsFailAndKeepsTheOldTree) {
    storeOld();
    Recorder a("a", log);
    loader->addObserver(&a);
    // Four ways to fail: an error status, JSON that is not a list, an empty list, and a list cut
    // off before its outer object and array are closed.
    const std::vector<Json::Value> answers = {
        whitelistAnswer(500, "{\"error\":\"down\"}"),
        whitelistAnswer(200, "{\"not\":\"a list\"}"),
        whitelistAnswer(200, "[]"),
        whitelistAnswer(200, "[{\"i\":1,\"p\":\"A\",\"l\":[{\"i\":2,\"p\":\"B\"}]"),
    };
    for (const Json::Value& answer : answers) {
        log.clear();
        ASSERT_TRUE(server.fault(answer));
        ASSERT_TRUE(loader->downloadWhitelist(token));
        ASSERT_TRUE(ended()) << answer["body"].asString();
        EXPECT_EQ(log.back(), "a:fail") << answer["body"].asString();
        EXPECT_EQ(MessageWhitelistDAO().getTextFromId(5), "viejo") << answer["body"].asString();
        // Still true because the old tree remains in storage, even though the latest download
        // failed.
        EXPECT_TRUE(loader->isWhitelistLoaded());
    }
}

TEST_F(WhitelistLoaderTest, AWriteThatFailsHalfWayRollsBackToTheOldTree) {
    storeOld();
    {
        // The trigger is part of the database itself, so it also holds for the loader's later
        // writes. Abort undoes just the refused insert; the rows before it go away only if the
        // whole transaction is rolled back.
        MessageWhitelistDAO dao;
        ASSERT_TRUE(rawExec(dao.database()->connection(),
                            "create trigger refuse before insert on message_whitelist when new.textId = 300 "
                            "begin select raise(abort, 'refused'); end"));
    }
    Recorder a("a", log);
    loader->addObserver(&a);
    ASSERT_TRUE(loader->downloadWhitelist(token));
    ASSERT_TRUE(ended());
    EXPECT_EQ(log.back(), "a:fail");
    // Rows written before phrase 300 were rolled back with the purge: the old tree is whole.
    MessageWhitelistDTO stored;
    ASSERT_TRUE(MessageWhitelistDAO().readWhitelist(stored));
    ASSERT_EQ(stored.entries.size(), 1u);
    EXPECT_EQ(stored.entries[0].text, "viejo");
    EXPECT_EQ(MessageWhitelistDAO().getTextFromId(12), "");
}

TEST_F(WhitelistLoaderTest, ATreeRepeatingAnAncestorsIdIsStoredOnceAndReadBackFinite) {
    // The tree sent is 1 > 2 > (1 > 3, 4). Storing the inner 1 under 2 would make 1 its own
    // ancestor and reading back could go round in circles, so the expected result is A > B > D.
    ASSERT_TRUE(server.fault(
        whitelistAnswer(200,
                        "[{\"i\":1,\"p\":\"A\",\"u\":false,\"l\":[{\"i\":2,\"p\":\"B\",\"u\":true,\"l\":["
                        "{\"i\":1,\"p\":\"A otra vez\",\"u\":true,\"l\":[{\"i\":3,\"p\":\"C\",\"u\":true}]},"
                        "{\"i\":4,\"p\":\"D\",\"u\":true}]}]}]")));
    Recorder a("a", log);
    loader->addObserver(&a);
    ASSERT_TRUE(loader->downloadWhitelist(token));
    ASSERT_TRUE(ended());
    EXPECT_EQ(log.back(), "a:finish");
    MessageWhitelistDTO stored;
    ASSERT_TRUE(MessageWhitelistDAO().readWhitelist(stored));
    ASSERT_EQ(stored.entries.size(), 1u);
    EXPECT_EQ(stored.entries[0].text, "A");
    ASSERT_EQ(stored.entries[0].children.size(), 1u);
    const MessageWhitelistEntryDTO& b = stored.entries[0].children[0];
    EXPECT_EQ(b.text, "B");
    // The repeated id and the subtree under it were skipped; the sibling after it was kept.
    ASSERT_EQ(b.children.size(), 1u);
    EXPECT_EQ(b.children[0].text, "D");
    EXPECT_EQ(MessageWhitelistDAO().getTextFromId(1), "A");
    EXPECT_EQ(MessageWhitelistDAO().getTextFromId(3), "");
}

TEST_F(WhitelistLoaderTest, AnObserverRemovedDuringTheWalkIsSkippedAndOneRemovingItselfIsToldOnce) {
    Recorder a("a", log), b("b", log), c("c", log);
    // The first observer removes itself and the next one while the loader is still going through
    // its observers: b must miss its finish, yet c must not be skipped because the list has
    // shrunk.
    a.onEnd = [&](MessagesWhitelistLoader* l) {
        l->removeObserver(&a);
        l->removeObserver(&b);
    };
    c.onEnd = [&](MessagesWhitelistLoader* l) { l->removeObserver(&c); };
    for (Recorder* r : {&a, &b, &c}) {
        loader->addObserver(r);
    }
    ASSERT_TRUE(loader->downloadWhitelist(token));
    ASSERT_TRUE(ended());
    EXPECT_EQ(log, (std::vector<std::string>{"a:begin", "b:begin", "c:begin", "a:finish", "c:finish"}));
    EXPECT_EQ(loader->observerCount(), 0u);

    // A failing download now reaches nobody.
    log.clear();
    ASSERT_TRUE(server.fault(whitelistAnswer(500, "{}")));
    ASSERT_TRUE(loader->downloadWhitelist(token));
    // Waits on the loader rather than on ended(), as the log stays empty here; the extra frame
    // delivers anything still posted.
    ASSERT_TRUE(testframes::frameUntil([this] { return !loader->isDownloading(); }));
    eng::Stage::instance()->frame(1.f / 60.f);
    EXPECT_TRUE(log.empty());
}

TEST_F(WhitelistLoaderTest, ASecondDownloadWhileOneRunsSendsNoSecondRequest) {
    Json::Value slow = whitelistAnswer(200, "");
    // Without a status and body, and with pass set, the request ends in the usual answer after a
    // delay, which leaves time for the second call.
    slow.removeMember("status");
    slow.removeMember("body");
    slow["pass"] = true;
    slow["delay"] = 0.5;
    ASSERT_TRUE(server.fault(slow));
    Recorder a("a", log);
    loader->addObserver(&a);
    ASSERT_TRUE(loader->downloadWhitelist(token));
    // Also returns true, although it relies on the running download instead of starting one.
    ASSERT_TRUE(loader->downloadWhitelist(token));
    ASSERT_TRUE(ended());
    EXPECT_EQ(log, (std::vector<std::string>{"a:begin", "a:finish"}));
    EXPECT_EQ(sent("GET", "/messages/whitelist/").size(), 1u);
}

TEST_F(WhitelistLoaderTest, ALoaderDestroyedWhileItsDownloadRunsTellsNobody) {
    Json::Value stall = whitelistAnswer(200, "[]");
    // A stalled answer keeps the worker inside its request, so the loader is destroyed in
    // mid-download rather than after it.
    stall["stall"] = true;
    ASSERT_TRUE(server.fault(stall));
    Recorder a("a", log);
    loader->addObserver(&a);
    ASSERT_TRUE(loader->downloadWhitelist(token));
    ASSERT_TRUE(testframes::waitFor([this] { return !sent("GET", "/messages/whitelist/").empty(); }));
    // The worker has begun (and posted "begin"); the loader goes before any frame delivers it.
    loader.reset();
    for (int i = 0; i < 10; ++i) {
        eng::Stage::instance()->frame(1.f / 60.f);
    }
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(MessageWhitelistDAO().isWhitelistLoaded());
}
