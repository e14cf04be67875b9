/*
 * Carries worker callbacks over to the drawing thread. Each one becomes a queued record holding
 * the shared link, and the proxy's looper later hands it to replayMainThreadCall, which picks the
 * matching onMainThread callback by kind.
 */
#include "net/MainThreadRequestAsyncDelegate.h"

#include "net/DelegateMainThreadCall.h"
#include "net/DelegateProxy.h"

namespace httphelper {

namespace {

void queueCall(const std::shared_ptr<DelegateLink>& link, DelegateMainThreadCall::Kind kind, long tag,
               const std::shared_ptr<Request>& request, const Response* response) {
    DelegateMainThreadCall call;
    call.kind = kind;
    call.link = link;
    call.tag = tag;
    call.request = request;
    if (response != nullptr) {
        // Copied by value, because the record is replayed later, when the worker's reference may
        // no longer be valid.
        call.response = *response;
    }
    DelegateProxy::sharedProxy()->enqueue(std::move(call));
}

}  // namespace

// The receiver base is private, so `this` is converted here rather than inside make_shared.
MainThreadRequestAsyncDelegate::MainThreadRequestAsyncDelegate()
    : link_(std::make_shared<DelegateLink>(static_cast<DelegateCallReceiver*>(this))) {
    // Called for its side effect: the queue exists and its looper is registered before the first
    // result comes in.
    DelegateProxy::sharedProxy();
}

MainThreadRequestAsyncDelegate::~MainThreadRequestAsyncDelegate() {
    // Cleared before the queue is purged. The purge reaches only calls still waiting; those the
    // looper has already taken out for this frame are skipped by this flag. They share ownership
    // of the link, so it can still be read after the delegate is gone.
    link_->alive = false;
    DelegateProxy::sharedProxy()->dropCallsFor(link_.get());
}

void MainThreadRequestAsyncDelegate::onRequestWillSend(long tag, const std::shared_ptr<Request>& request) {
    queueCall(link_, DelegateMainThreadCall::kWillSend, tag, request, nullptr);
}

void MainThreadRequestAsyncDelegate::onRequestFinish(long tag, const Response& response) {
    queueCall(link_, DelegateMainThreadCall::kFinish, tag, nullptr, &response);
}

void MainThreadRequestAsyncDelegate::onRequestError(long tag, const Response& response) {
    queueCall(link_, DelegateMainThreadCall::kError, tag, nullptr, &response);
}

void MainThreadRequestAsyncDelegate::onRequestCancelled(long tag, const std::shared_ptr<Request>& request) {
    queueCall(link_, DelegateMainThreadCall::kCancelled, tag, request, nullptr);
}

// Reached from the looper only while the link is alive. The response is filled just for finish and
// error; the other two kinds pass the request on.
void MainThreadRequestAsyncDelegate::replayMainThreadCall(const DelegateMainThreadCall& call) {
    switch (call.kind) {
        case DelegateMainThreadCall::kWillSend:
            onMainThreadRequestWillSend(call.tag, call.request);
            break;
        case DelegateMainThreadCall::kFinish:
            onMainThreadRequestFinish(call.tag, call.response);
            break;
        case DelegateMainThreadCall::kError:
            onMainThreadRequestError(call.tag, call.response);
            break;
        case DelegateMainThreadCall::kCancelled:
            onMainThreadRequestCancelled(call.tag, call.request);
            break;
    }
}

}  // namespace httphelper
