#include "net/MainThreadRequestAsyncDelegate.h"

#include "net/DelegateLink.h"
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
        call.response = *response;
    }
    DelegateProxy::sharedProxy()->enqueue(std::move(call));
}

}  // namespace

MainThreadRequestAsyncDelegate::MainThreadRequestAsyncDelegate()
    : link_(std::make_shared<DelegateLink>(this)) {
    DelegateProxy::sharedProxy();
}

MainThreadRequestAsyncDelegate::~MainThreadRequestAsyncDelegate() {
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

}  // namespace httphelper
