#pragma once

#include "net/DelegateMainThreadCall.h"
#include "net/RequestWorkerThreadParam.h"

namespace httphelper {

// Hands one result of an asynchronous send, on its worker thread, to the send's delegate: queued for the
// drawing thread when the delegate takes its results there, otherwise called right here. `response` is
// for kFinish and kError only. The sequence of results itself belongs to Request, which runs the thread.
void deliverWorkerResult(RequestWorkerThreadParam& param, DelegateMainThreadCall::Kind kind,
                         const Response* response);

}  // namespace httphelper
