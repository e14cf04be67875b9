#include <gtest/gtest.h>
#include <json/json.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Classes/net/ServiceStandIn.h"
#include "Classes/net/TestFrames.h"
#include "engine/Stage.h"
#include "net/DelegateProxy.h"
#include "net/MainThreadRequestAsyncDelegate.h"
#include "net/Request.h"

using httphelper::DelegateProxy;
using httphelper::Request;
using httphelper::Response;

namespace {

// One callback as it was received. A will-send or a cancellation brings no response, so its status
// is 0 and its body empty.
struct Event {
    std::string kind;
    long tag;
    long status;
    std::string body;
    bool onDrawingThread;
};

// Records every drawing-thread callback; keeps the will-send handle like a screen does, and which
// request each tag's will-send named (the workers' calls of several sends interleave). Only the handle
// owns its request: the tests read its use count.
class RecordingDelegate : public httphelper::MainThreadRequestAsyncDelegate {
public:
    std::vector<Event> events;
    // Replaced by each will-send, so waiting on its use count makes sense only in tests with a
    // single send per delegate.
    std::shared_ptr<Request> handle;
    // Used for comparing addresses and never dereferenced, so it does not matter if a request is
    // already gone.
    std::map<long, const Request*> sentByTag;
    bool cancelOnWillSend = false;
    bool silentCancel = false;

    // Records before it cancels, so "willSend" stands ahead of whatever the cancel brings. The
    // cancel itself comes from the drawing thread while a worker has the request.
    void onMainThreadRequestWillSend(long tag, const std::shared_ptr<Request>& request) override {
        handle = request;
        sentByTag[tag] = request.get();
        record("willSend", tag, nullptr);
        if (cancelOnWillSend) {
            request->cancel(silentCancel);
        }
    }
    void onMainThreadRequestFinish(long tag, const Response& response) override {
        record("finish", tag, &response);
    }
    void onMainThreadRequestError(long tag, const Response& response) override {
        record("error", tag, &response);
    }
    void onMainThreadRequestCancelled(long tag, const std::shared_ptr<Request>& request) override {
        // A tag without an earlier will-send looks up as null here, so a cancellation that arrives
        // first fails as well as one naming another request.
        EXPECT_EQ(sentByTag[tag], request.get()) << tag;
        record("cancelled", tag, nullptr);
    }

private:
    void record(const char* kind, long tag, const Response* response) {
        events.push_back({kind, tag, response ? response->status : 0,
                          response ? std::string(response->body.begin(), response->body.end()) : "",
                          eng::Stage::instance()->isDrawingThread()});
    }
};

// Shortens events to texts such as "finish:7", so that one comparison covers kind, tag and order.
std::vector<std::string> kinds(const std::vector<Event>& events) {
    std::vector<std::string> out;
    for (const Event& e : events) {
        out.push_back(e.kind + ":" + std::to_string(e.tag));
    }
    return out;
}

class AsyncDeliveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.running());
        // The test's own thread plays the drawing thread, and it must be bound before the first
        // frame runs.
        eng::Stage::instance()->bindDrawingThread();
        // Start from an empty queue: results of an earlier test in this process are not ours.
        eng::Stage::instance()->frame(0.f);
    }

    // Returns the description without sending it, so a test can add a delay or a repeat count
    // before handing it to the server.
    Json::Value fault(const std::string& path, int status, const std::string& body) {
        Json::Value spec;
        spec["path"] = path;
        spec["status"] = status;
        spec["body"] = body;
        return spec;
    }

    // For the tests that need a transfer still open when the cancel comes.
    bool stall(const std::string& path) {
        Json::Value spec;
        spec["path"] = path;
        spec["stall"] = true;
        return server.fault(spec);
    }

    std::unique_ptr<Request> request(const std::string& path) {
        auto r = std::make_unique<Request>();
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and would not
        // compile in this function.
        EXPECT_TRUE(r->init(server.base() + path, {}, 5, Request::kMethodGet));
        return r;
    }

    // A finished send leaves two entries, its will-send and its result, so 2 means one send is
    // through and 4 means two. No frame runs while waiting, so nothing is delivered in the
    // meantime.
    static bool queued(std::size_t n) {
        return testframes::waitFor([n] { return DelegateProxy::sharedProxy()->pendingCount() >= n; });
    }

    // GoogleTest builds a new fixture object for each test, so a test starts with its own server
    // and no faults left from the one before.
    ServiceStandIn server;
};

TEST_F(AsyncDeliveryTest, ResultsQueuedInOneFrameArriveInQueueingOrderOnTheDrawingThread) {
    ASSERT_TRUE(server.fault(fault("/t/a", 200, "A")));
    ASSERT_TRUE(server.fault(fault("/t/b", 201, "B")));
    RecordingDelegate delegate;
    {
        auto a = request("/t/a");
        ASSERT_TRUE(a->sendAsync(7, &delegate));
    }  // the caller's request may go as soon as sendAsync returns
    // Waiting here fixes the order. Two sends started together could run on different workers and
    // queue their entries mixed.
    ASSERT_TRUE(queued(2));
    ASSERT_TRUE(request("/t/b")->sendAsync(8, &delegate));
    ASSERT_TRUE(queued(4));
    EXPECT_TRUE(delegate.events.empty());

    eng::Stage::instance()->frame(1.f / 60.f);

    // Status 201 goes to the error callback although the server answered, and its status and body
    // are still handed over.
    EXPECT_EQ((std::vector<std::string>{"willSend:7", "finish:7", "willSend:8", "error:8"}),
              kinds(delegate.events));
    ASSERT_EQ(4u, delegate.events.size());
    EXPECT_EQ("A", delegate.events[1].body);
    EXPECT_EQ(200, delegate.events[1].status);
    EXPECT_EQ(201, delegate.events[3].status);
    EXPECT_EQ("B", delegate.events[3].body);
    for (const Event& e : delegate.events) {
        EXPECT_TRUE(e.onDrawingThread);
    }
    EXPECT_EQ(0u, DelegateProxy::sharedProxy()->pendingCount());
}

// A request cancelled beforehand is still announced by its will-send. Silence takes away just the
// report that would follow, and the server never sees the request.
TEST_F(AsyncDeliveryTest, CancelBeforeSendingReportsCancelledOrNothingWhenSilent) {
    for (bool silent : {false, true}) {
        SCOPED_TRACE(silent);
        RecordingDelegate delegate;
        auto r = request("/t/never");
        r->cancel(silent);
        ASSERT_TRUE(r->sendAsync(3, &delegate));
        ASSERT_TRUE(testframes::frameUntil([&] { return delegate.handle != nullptr; }));
        // The worker is done once the handle is the copy's last owner.
        ASSERT_TRUE(testframes::frameUntil([&] { return delegate.handle.use_count() == 1; }));
        // One more frame replays anything the worker queued last, so the silent case really shows
        // that nothing else came.
        eng::Stage::instance()->frame(1.f / 60.f);
        const std::vector<std::string> expected = silent
                                                      ? std::vector<std::string>{"willSend:3"}
                                                      : std::vector<std::string>{"willSend:3", "cancelled:3"};
        EXPECT_EQ(expected, kinds(delegate.events));
    }
    EXPECT_TRUE(server.lastRequest("/t/never").isNull());
}

// The server stalls, so the transfer can't end by itself in a normal finish. The cancel is given
// in the will-send callback, and the handle becoming the sole owner shows that the worker let go.
TEST_F(AsyncDeliveryTest, CancelDuringTheTransferAbortsIt) {
    for (bool silent : {false, true}) {
        SCOPED_TRACE(silent);
        const std::string path = silent ? "/t/stall-silent" : "/t/stall";
        ASSERT_TRUE(stall(path));
        RecordingDelegate delegate;
        // Set before sending, because the callback reads both flags as soon as the will-send is
        // delivered.
        delegate.cancelOnWillSend = true;
        delegate.silentCancel = silent;
        ASSERT_TRUE(request(path)->sendAsync(5, &delegate));
        ASSERT_TRUE(testframes::frameUntil([&] { return delegate.handle != nullptr; }));
        ASSERT_TRUE(testframes::frameUntil([&] { return delegate.handle.use_count() == 1; }));
        eng::Stage::instance()->frame(1.f / 60.f);
        const std::vector<std::string> expected = silent
                                                      ? std::vector<std::string>{"willSend:5"}
                                                      : std::vector<std::string>{"willSend:5", "cancelled:5"};
        EXPECT_EQ(expected, kinds(delegate.events));
        // The cancel was made on the handle the delegate was given, not on the temporary request,
        // which ended with the sendAsync statement.
        EXPECT_TRUE(delegate.handle->isCancelled());
    }
    server.reset();
}

TEST_F(AsyncDeliveryTest, DestroyedDelegateGetsNothingAndOthersStillDo) {
    ASSERT_TRUE(server.fault(fault("/t/gone", 200, "G")));
    ASSERT_TRUE(server.fault(fault("/t/kept", 200, "K")));
    auto doomed = std::make_unique<RecordingDelegate>();
    RecordingDelegate survivor;
    ASSERT_TRUE(request("/t/gone")->sendAsync(1, doomed.get()));
    ASSERT_TRUE(queued(2));
    ASSERT_TRUE(request("/t/kept")->sendAsync(2, &survivor));
    ASSERT_TRUE(queued(4));
    // Destroying the delegate takes its own two entries out of the queue, so the count falls from
    // 4 to 2. Were they left in, the frame would call an object that no longer exists.
    doomed.reset();
    EXPECT_EQ(2u, DelegateProxy::sharedProxy()->pendingCount());
    eng::Stage::instance()->frame(1.f / 60.f);
    EXPECT_EQ((std::vector<std::string>{"willSend:2", "finish:2"}), kinds(survivor.events));
}

TEST_F(AsyncDeliveryTest, InFlightCountCoversTheTransferUntilItsLastResultIsQueued) {
    Json::Value slow = fault("/t/slow", 200, "S");
    // Keeps the transfer going long enough for the count to be read while it is still raised.
    slow["delay"] = 0.3;
    ASSERT_TRUE(server.fault(slow));
    // The count is shared by the whole process, so the test measures against its value at the
    // start and not against 0.
    const long before = Request::inFlightCount();
    RecordingDelegate delegate;
    ASSERT_TRUE(request("/t/slow")->sendAsync(4, &delegate));
    // Counted from the call itself, before the worker has even started.
    EXPECT_EQ(before + 1, Request::inFlightCount());

    // Whenever the count is seen back down, the finish is already in the queue: a reader that checks
    // the count first and then the queue never finds both empty too early.
    std::size_t queuedWhenDone = 0;
    ASSERT_TRUE(testframes::waitFor([&] {
        // The count has to be read before the queue, in the order the test is about. The other way
        // round, a result could arrive between the two reads and be missed.
        if (Request::inFlightCount() != before) {
            return false;
        }
        queuedWhenDone = DelegateProxy::sharedProxy()->pendingCount();
        return true;
    }));
    EXPECT_EQ(2u, queuedWhenDone);
    eng::Stage::instance()->frame(1.f / 60.f);
    EXPECT_EQ((std::vector<std::string>{"willSend:4", "finish:4"}), kinds(delegate.events));
}

// A delegate that destroys another delegate from inside a callback of the same frame.
class DestroyingDelegate : public RecordingDelegate {
public:
    std::unique_ptr<RecordingDelegate> victim;
    // Notes the finish first, then destroys the victim while the replay is still under way.
    void onMainThreadRequestFinish(long tag, const Response& response) override {
        RecordingDelegate::onMainThreadRequestFinish(tag, response);
        victim.reset();
    }
};

// Four entries wait when the frame starts: two for the killer, then two for the victim. The second
// of them destroys the victim, so whether a delegate still exists must be settled at each entry
// and not once for the whole frame.
TEST_F(AsyncDeliveryTest, DelegateDestroyedDuringTheReplayIsSkipped) {
    ASSERT_TRUE(server.fault(fault("/t/first", 200, "1")));
    ASSERT_TRUE(server.fault(fault("/t/second", 200, "2")));
    DestroyingDelegate killer;
    killer.victim = std::make_unique<RecordingDelegate>();
    ASSERT_TRUE(request("/t/first")->sendAsync(1, &killer));
    ASSERT_TRUE(queued(2));
    ASSERT_TRUE(request("/t/second")->sendAsync(2, killer.victim.get()));
    ASSERT_TRUE(queued(4));
    eng::Stage::instance()->frame(1.f / 60.f);
    EXPECT_EQ((std::vector<std::string>{"willSend:1", "finish:1"}), kinds(killer.events));
    EXPECT_EQ(nullptr, killer.victim);
}

TEST_F(AsyncDeliveryTest, CallbackMayStartANewRequestWhileTheQueueIsReplayed) {
    ASSERT_TRUE(server.fault(fault("/t/one", 200, "1")));
    ASSERT_TRUE(server.fault(fault("/t/two", 200, "2")));
    // The new send is made in the middle of a replay, so queueing must work while the queue is
    // being worked through. The finish of tag 1 starts tag 2, and the finish of tag 2 finds next
    // empty and ends the chain.
    struct Chaining : RecordingDelegate {
        std::string next;
        void onMainThreadRequestFinish(long tag, const Response& response) override {
            RecordingDelegate::onMainThreadRequestFinish(tag, response);
            if (!next.empty()) {
                // A local request is enough, since the send goes on with a copy after this one is
                // destroyed.
                Request r;
                EXPECT_TRUE(r.init(next, {}, 5, Request::kMethodGet));
                EXPECT_TRUE(r.sendAsync(tag + 1, this));
                // Without this the second finish would send again, and so on without end.
                next.clear();
            }
        }
    } delegate;
    delegate.next = server.base() + "/t/two";
    ASSERT_TRUE(request("/t/one")->sendAsync(1, &delegate));
    ASSERT_TRUE(testframes::frameUntil([&] { return delegate.events.size() >= 4; }));
    EXPECT_EQ((std::vector<std::string>{"willSend:1", "finish:1", "willSend:2", "finish:2"}),
              kinds(delegate.events));
}

// Delegates that derive from the plain interface take their results on the worker thread.
class WorkerDelegate : public httphelper::RequestAsyncDelegate {
public:
    // Guards the list and the thread ids, which the worker writes and the test reads.
    std::mutex mutex;
    std::vector<std::string> kinds;
    std::atomic<bool> done{false};
    std::thread::id willSendThread;
    std::thread::id requestWorkerId;
    void onRequestWillSend(long, const std::shared_ptr<Request>& request) override {
        std::lock_guard<std::mutex> lock(mutex);
        kinds.push_back("willSend");
        willSendThread = std::this_thread::get_id();
        requestWorkerId = request->getWorkerThreadId();
    }
    void onRequestFinish(long, const Response& response) override {
        std::lock_guard<std::mutex> lock(mutex);
        kinds.push_back("finish:" + std::string(response.body.begin(), response.body.end()));
        EXPECT_NE(nullptr, response.request);
        // Set last and with the lock still held. The test waits for it and then takes the same
        // lock, so it reads the fields after the callback has finished with them.
        done = true;
    }
};

// No frame is run, so a result that went through the queue would never arrive and the wait would
// fail. The will-send must come on a thread other than the test's, the same one the request names
// as its worker.
TEST_F(AsyncDeliveryTest, PlainDelegateIsCalledOnTheWorkerThread) {
    ASSERT_TRUE(server.fault(fault("/t/worker", 200, "W")));
    WorkerDelegate delegate;
    ASSERT_TRUE(request("/t/worker")->sendAsync(0, &delegate));
    ASSERT_TRUE(testframes::waitFor([&] { return delegate.done.load(); }));
    std::lock_guard<std::mutex> lock(delegate.mutex);
    EXPECT_EQ((std::vector<std::string>{"willSend", "finish:W"}), delegate.kinds);
    EXPECT_NE(std::this_thread::get_id(), delegate.willSendThread);
    EXPECT_EQ(delegate.willSendThread, delegate.requestWorkerId);
}

// More sends than the pool has workers: the later ones wait for a worker, a queued send that was
// cancelled is reported as such (or not at all when silent) without reaching the server, and every
// send's will-send comes before its final result.
TEST_F(AsyncDeliveryTest, SendsBeyondThePoolWaitTheirTurnAndKeepTheirCancellation) {
    Json::Value slow = fault("/t/pool-slow", 200, "S");
    // Keeps workers occupied while the later sends pile up behind them.
    slow["delay"] = 0.1;
    slow["times"] = -1;
    ASSERT_TRUE(server.fault(slow));
    ASSERT_TRUE(server.fault(fault("/t/pool-fast", 200, "F")));
    const long before = Request::inFlightCount();
    RecordingDelegate delegate;
    // Must stay above the number of workers in the pool, or nothing has to wait and the test shows
    // nothing.
    const long slowSends = 12;
    for (long tag = 0; tag < slowSends; ++tag) {
        ASSERT_TRUE(request("/t/pool-slow")->sendAsync(tag, &delegate));
    }
    auto loud = request("/t/pool-never");
    // Both cancelled requests are cancelled before they are sent, so they go through the waiting
    // line in that state. Their tags start at 100, clear of the slow sends' 0 to 11.
    loud->cancel(false);
    ASSERT_TRUE(loud->sendAsync(100, &delegate));
    auto silent = request("/t/pool-never");
    silent->cancel(true);
    ASSERT_TRUE(silent->sendAsync(101, &delegate));
    ASSERT_TRUE(request("/t/pool-fast")->sendAsync(102, &delegate));

    // A send leaves the in-flight count only after its last result is queued. Once the count is
    // back at its start, a single frame therefore delivers everything.
    ASSERT_TRUE(testframes::waitFor([&] { return Request::inFlightCount() == before; }));
    eng::Stage::instance()->frame(1.f / 60.f);

    // Several workers queue at once, so the order between tags is open. Sorting by tag leaves the
    // order that is promised, the will-send before the result.
    std::map<long, std::vector<std::string>> byTag;
    for (const Event& e : delegate.events) {
        EXPECT_TRUE(e.onDrawingThread);
        byTag[e.tag].push_back(e.kind);
    }
    for (long tag = 0; tag < slowSends; ++tag) {
        EXPECT_EQ((std::vector<std::string>{"willSend", "finish"}), byTag[tag]) << tag;
    }
    EXPECT_EQ((std::vector<std::string>{"willSend", "cancelled"}), byTag[100]);
    EXPECT_EQ((std::vector<std::string>{"willSend"}), byTag[101]);
    EXPECT_EQ((std::vector<std::string>{"willSend", "finish"}), byTag[102]);
    EXPECT_TRUE(server.lastRequest("/t/pool-never").isNull());
    server.reset();
}

// A delegate called on the worker may start a send from there even while every worker is busy.
TEST_F(AsyncDeliveryTest, AWorkerCallbackMayQueueASendWhileThePoolIsFull) {
    // The delay keeps the workers busy, so the send made from the callback meets a pool with no
    // free worker. If sendAsync waited for one there, it would hold up the very worker it runs on.
    Json::Value slow = fault("/t/pool-busy", 200, "B");
    slow["delay"] = 0.1;
    slow["times"] = -1;
    ASSERT_TRUE(server.fault(slow));
    ASSERT_TRUE(server.fault(fault("/t/pool-next", 200, "N")));
    struct Chaining : httphelper::RequestAsyncDelegate {
        std::string next;
        // Counted on worker threads and read by the test, hence atomic.
        std::atomic<int> finished{0};
        void onRequestFinish(long tag, const Response&) override {
            // Just the first send starts another. Without the check tag 1 would send again from
            // its own finish and never stop.
            if (tag == 0) {
                Request r;
                EXPECT_TRUE(r.init(next, {}, 5, Request::kMethodGet));
                EXPECT_TRUE(r.sendAsync(1, this));
            }
            // Raised after the new send is queued, so a count of 2 means that both tag 0 and the
            // send it started have finished.
            ++finished;
        }
    } chaining;
    chaining.next = server.base() + "/t/pool-next";
    RecordingDelegate busy;
    ASSERT_TRUE(request("/t/pool-busy")->sendAsync(0, &chaining));
    for (long tag = 10; tag < 20; ++tag) {
        ASSERT_TRUE(request("/t/pool-busy")->sendAsync(tag, &busy));
    }
    ASSERT_TRUE(testframes::waitFor([&] { return chaining.finished.load() == 2; }));
    // Ten sends with a will-send and a finish each make 20 events. Waiting for them also keeps the
    // local delegate in place until its last result has arrived.
    ASSERT_TRUE(testframes::frameUntil([&] { return busy.events.size() == 20; }));
    server.reset();
}

}  // namespace
