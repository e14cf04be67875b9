#pragma once

#include <gtest/gtest.h>
#include <json/json.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/host/FakeHost.h"
#include "Classes/net/ServiceStandIn.h"
#include "Classes/net/TestFrames.h"
#include "Classes/service/ServiceTestSettings.h"
#include "Classes/storage/StorageTestSupport.h"
#include "account/AccountPresenter.h"
#include "account/LoginInfoContainer.h"
#include "account/SessionEndHandler.h"
#include "account/SessionManager.h"
#include "economy/AppInventory.h"
#include "engine/Stage.h"
#include "host/HostBridge.h"
#include "host/HostClasses.h"
#include "service/CloudKeyRequest.h"
#include "service/LoginRequest.h"
#include "service/ResponseParser.h"
#include "sync/CloudFolder.h"
#include "sync/SynchronizerDelegate.h"
#include "sync/UserDataSynchronizer.h"

namespace accounttest {

// Counts a synchroniser's callbacks; `onEnd` runs inside the finished or error callback.
class RecordingSyncDelegate : public SynchronizerDelegate {
public:
    void onSynchronizerStarted(UserDataSynchronizer*) override { ++started; }
    void onSynchronizerFinished(UserDataSynchronizer* s) override {
        // Counted before `onEnd` runs, so ended() is already true inside that callback.
        ++finished;
        if (onEnd) {
            onEnd(s);
        }
    }
    void onSynchronizerError(UserDataSynchronizer* s) override {
        ++errors;
        if (onEnd) {
            onEnd(s);
        }
    }
    // The counts are never reset here, so a delegate reused for a second run reports ended from
    // the start. Use a new one for each run or clear its counts.
    bool ended() const { return finished + errors > 0; }

    int started = 0;
    int finished = 0;
    int errors = 0;
    std::function<void(UserDataSynchronizer*)> onEnd;
};

// Records what the account code would show.
class RecordingPresenter : public AccountPresenter {
public:
    DialogId showNoConnectionDialog(eng::GraphNode*, DialogDelegate*) override {
        return record("no-connection");
    }
    DialogId showNoSessionDialog(eng::GraphNode*, DialogDelegate*) override { return record("no-session"); }
    DialogId showMessageDialog(eng::GraphNode*, int type, const std::string& text, DialogDelegate*) override {
        // The type number comes before the text, as in "message 1: some text".
        return record("message " + std::to_string(type) + ": " + text);
    }
    DialogId showUserSelectionDialog(eng::GraphNode*, const std::vector<std::string>& users,
                                     DialogLoginHandler*) override {
        // Users follow in the given order, so ana and eva give "users: ana eva", and an empty list
        // gives just "users:".
        std::string line = "users:";
        for (const std::string& user : users) {
            line += " " + user;
        }
        return record(line);
    }
    DialogId showLoginDialog(eng::GraphNode*, DialogLoginHandler*) override { return record("login"); }
    DialogId showImportAnonymousDialog(eng::GraphNode*, LoginInfoContainer* container,
                                       DialogLoginHandler*) override {
        importContainer = container;
        // The pointer is kept after this call returns, so the presenter takes a reference of its
        // own; the destructor releases it.
        container->retain();
        return record("import");
    }
    void dismissDialog(DialogId dialog) override { shown.push_back("dismiss " + std::to_string(dialog)); }
    void showLoading(const std::string&) override {
        loading = true;
        shown.push_back("loading");
    }
    void setLoadingMessage(const std::string& message) override { shown.push_back("loading: " + message); }
    void hideLoading() override {
        loading = false;
        shown.push_back("loading hidden");
    }
    ~RecordingPresenter() override {
        if (importContainer != nullptr) {
            importContainer->release();
        }
    }
    // Matches a whole line, not a part of it.
    bool has(const std::string& line) const {
        for (const std::string& s : shown) {
            if (s == line) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> shown;
    bool loading = false;
    LoginInfoContainer* importContainer = nullptr;

private:
    // Ids start at 1 and go up with each dialog. Loading and dismiss lines enter `shown` without
    // using an id, and clearing `shown` does not restart the numbering, so an id is no index into
    // the list.
    DialogId record(const std::string& line) {
        shown.push_back(line);
        return ++lastId_;
    }
    DialogId lastId_ = 0;
};

// A scratch writable directory, the service stand-in, a host with a switchable connection that
// records analytics events as "category|action|label", and a recording presenter. Everything the
// test leaves running (sessions, logout copies, file workers) is wound down before the directory goes.
class AccountFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // An assertion failure ends SetUp() here, before any singleton is pointed at this fixture.
        ASSERT_TRUE(server.running());
        useSettings(standInSettings(server.base()));
        eng::Stage::instance()->bindDrawingThread();
        host = std::make_shared<FakeHost>();
        // The flag is read when the host is asked, so a test can set `connected` at any moment and
        // the next query sees it.
        host->on(HostClasses::kActivity, "isConnectionAvailable", "()Z",
                 [this](const std::vector<HostValue>&) { return HostValue::ofBool(connected); });
        host->factory("getAnalytics", HostClasses::kGetAnalytics, HostClasses::kAnalytics);
        host->on(HostClasses::kAnalytics, "trackEvent", HostClasses::kThreeStrings,
                 [this](const std::vector<HostValue>& a) {
                     events.push_back(a[0].asString() + "|" + a[1].asString() + "|" + a[2].asString());
                     return HostValue();
                 });
        HostBridge::sharedInstance()->setBackend(host);
        // The shared presenter is a plain pointer to a member of this fixture, so TearDown() has
        // to take it back.
        AccountPresenter::setShared(&presenter);
    }

    // The order matters. The session ends first, then the service lets go of stalled answers so
    // that work waiting on them can finish, and only when no logout copy or worker is running are
    // the presenter and the host withdrawn.
    void TearDown() override {
        SessionManager::instance()->endSession();
        server.reset();  // releases stalled answers
        // EXPECT rather than ASSERT, so the singletons are still cleared when the wait fails.
        EXPECT_TRUE(testframes::frameUntil([] {
            return SessionEndHandler::sharedSessionEndHandler()->runningCopies() == 0 &&
                   UserDataSynchronizer::runningWorkers() == 0;
        }));
        eng::Stage::instance()->reset();
        AccountPresenter::setShared(nullptr);
        HostBridge::sharedInstance()->setBackend(nullptr);
    }

    LoginDTO login(const std::string& user = "ana", const std::string& password = "pw1") {
        LoginRequest request;
        EXPECT_TRUE(request.init(user, password));
        httphelper::Response response;
        EXPECT_TRUE(request.send(response));
        LoginDTO record;
        EXPECT_TRUE(ResponseParser::parse(response.body, record));
        return record;
    }

    std::string cloudKey(const std::string& token) {
        CloudKeyRequest request;
        EXPECT_TRUE(request.init(token));
        httphelper::Response response;
        EXPECT_TRUE(request.send(response));
        Json::Value answer;
        Json::Reader().parse(httphelper::charVectorToString(response.body), answer);
        // A reply without the key gives an empty string.
        return answer["cloudfolder_key"].asString();
    }

    // The folder as another device sees it; `signed(method)` before each call.
    CloudFolder otherDevice(const std::string& key) {
        // Uses the application's own name and service address, so it reaches the same folder as
        // the code under test when given the same key.
        return CloudFolder(CloudFolder::kApplicationName, TarveloRequest::defaultApiURLPrefix(), key);
    }
    // The signature is made for one method, so sign again before a call that uses another. The
    // same folder is returned, which lets the call follow directly.
    static CloudFolder& signFor(CloudFolder& folder, int method) {
        std::vector<std::string> headers;
        TarveloRequest::appendHeaderSignature(headers, method);
        folder.setRequestHeaders(headers);
        return folder;
    }

    // Logged requests whose method matches and whose path contains `part`.
    std::vector<Json::Value> sent(const std::string& method, const std::string& part) {
        std::vector<Json::Value> found;
        for (const Json::Value& r : server.requests()) {
            // An empty `method` accepts all methods, and `part` may match anywhere in the path.
            if ((method.empty() || r["method"].asString() == method) &&
                r["path"].asString().find(part) != std::string::npos) {
                found.push_back(r);
            }
        }
        return found;
    }

    // Only builds the description of a faulty answer; the caller still has to hand it to the
    // service.
    Json::Value fault(const std::string& method, const std::string& path, int status,
                      const std::string& body) {
        Json::Value spec;
        spec["method"] = method;
        spec["path"] = path;
        spec["status"] = status;
        spec["body"] = body;
        return spec;
    }

    // Runs one synchronisation to its end.
    bool runToEnd(UserDataSynchronizer& synchronizer, RecordingSyncDelegate& delegate) {
        // A refused start brings no end to wait for, so it is reported at once.
        if (!synchronizer.synchronize(&delegate)) {
            return false;
        }
        return testframes::frameUntil([&] { return delegate.ended(); });
    }

    // Declared first, so it is created before the other members and destroyed after them: the
    // directory outlasts the service, the host and the presenter.
    WritableScratch dir;
    ServiceStandIn server;
    bool connected = true;
    std::vector<std::string> events;
    std::shared_ptr<FakeHost> host;
    RecordingPresenter presenter;
};

}  // namespace accounttest
