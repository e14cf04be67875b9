/*
 * Routes one step of an asynchronous send either into the proxy's queue, as a self-contained call,
 * or straight to the delegate on the calling thread; a send with neither link nor delegate drops
 * it.
 */
#include "net/RequestWorkerThread.h"

#include "net/DelegateProxy.h"
#include "net/RequestAsyncDelegate.h"

namespace httphelper {

void deliverWorkerResult(RequestWorkerThreadParam& param, DelegateMainThreadCall::Kind kind,
                         const Response* response) {
    if (param.link) {
        DelegateMainThreadCall call;
        call.kind = kind;
        call.link = param.link;
        call.tag = param.tag;
        call.request = param.request;
        // The worker's response is a local that may be gone before the queue is replayed, so the
        // call carries its own copy.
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

}  // namespace httphelper
