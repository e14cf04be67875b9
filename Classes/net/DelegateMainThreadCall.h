#pragma once

#include <memory>

#include "net/DelegateLink.h"
#include "net/Response.h"

namespace httphelper {

class Request;

// One worker result waiting to be replayed on the drawing thread.
struct DelegateMainThreadCall {
    enum Kind {
        kWillSend = 0,
        kFinish = 1,
        kError = 2,
        kCancelled = 3,
    };

    Kind kind = kWillSend;
    std::shared_ptr<DelegateLink> link;
    long tag = 0;
    // The worker's request copy; holding it keeps the copy (and `response.request`) valid until the
    // call has run.
    std::shared_ptr<Request> request;
    Response response;  // for kFinish and kError
};

}  // namespace httphelper
