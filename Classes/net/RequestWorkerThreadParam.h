#pragma once

#include <memory>

namespace httphelper {

class Request;
class RequestAsyncDelegate;
struct DelegateLink;

// What a worker thread receives from `Request::sendAsync`.
struct RequestWorkerThreadParam {
    std::shared_ptr<Request> request;          // the worker's own copy
    RequestAsyncDelegate* delegate = nullptr;  // not owned; called on the worker thread
    // Set instead of `delegate` when the delegate takes its results on the drawing thread: the
    // worker then only queues calls and never touches the delegate object itself.
    std::shared_ptr<DelegateLink> link;
    long tag = 0;
    bool unescape = false;
};

}  // namespace httphelper
