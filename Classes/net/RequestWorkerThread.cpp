#include "net/RequestWorkerThread.h"

#include "net/DelegateProxy.h"
#include "net/InFlightRequests.h"
#include "net/Request.h"
#include "net/RequestAsyncDelegate.h"

namespace httphelper {

namespace {

// Delivers one result: queued for the drawing thread when the delegate takes its results there,
// otherwise called right here on the worker thread.
void deliver(RequestWorkerThreadParam& param, DelegateMainThreadCall::Kind kind, const Response* response) {
    if (param.link) {
        DelegateMainThreadCall call;
        call.kind = kind;
        call.link = param.link;
        call.tag = param.tag;
        call.request = param.request;
        if (response != nullptr) {
            call.response = *response;
        }
        DelegateProxy::sharedProxy()->enqueue(std::move(call));
        return;
    }
    if (param.delegate == nullptr) {
        return;
    }
    switch (kind) {
        case DelegateMainThreadCall::kWillSend:
            param.delegate->onRequestWillSend(param.tag, param.request);
            break;
        case DelegateMainThreadCall::kFinish:
            param.delegate->onRequestFinish(param.tag, *response);
            break;
        case DelegateMainThreadCall::kError:
            param.delegate->onRequestError(param.tag, *response);
            break;
        case DelegateMainThreadCall::kCancelled:
            param.delegate->onRequestCancelled(param.tag, param.request);
            break;
    }
}

}  // namespace

void requestWorkerThread(std::unique_ptr<RequestWorkerThreadParam> param) {
    Request& request = *param->request;
    request.setWorkerThreadId(std::this_thread::get_id());
    deliver(*param, DelegateMainThreadCall::kWillSend, nullptr);

    Response response;
    const bool sent = request.send(response, param->unescape);

    if (request.isCancelled()) {
        if (!request.isSilentlyCancelled()) {
            deliver(*param, DelegateMainThreadCall::kCancelled, nullptr);
        }
    } else {
        deliver(*param, sent ? DelegateMainThreadCall::kFinish : DelegateMainThreadCall::kError, &response);
    }
    // Only after the last result is queued: whoever reads this count and then the queue never finds
    // both empty while a result is still on its way.
    InFlightRequests::finished();
    // The parameter block and the worker's hold on the copy go here; a queued call keeps the copy
    // alive until it has been replayed.
}

}  // namespace httphelper
