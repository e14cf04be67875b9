#pragma once

#include <memory>

#include "net/Response.h"

namespace httphelper {

class Request;

// Receives the results of asynchronous sends on the worker thread that ran the transfer.
// `request` is the worker's own copy of the request: keep it to cancel the running transfer and drop
// it when the final callback (finish, error or cancelled) arrives.
class RequestAsyncDelegate {
public:
    virtual void onRequestWillSend(long /*tag*/, const std::shared_ptr<Request>& /*request*/) {}
    virtual void onRequestFinish(long tag, const Response& response) = 0;
    virtual void onRequestError(long /*tag*/, const Response& /*response*/) {}
    virtual void onRequestCancelled(long /*tag*/, const std::shared_ptr<Request>& /*request*/) {}
    virtual ~RequestAsyncDelegate() = default;
};

}  // namespace httphelper
