#pragma once

#include <memory>

#include "net/RequestWorkerThreadParam.h"

namespace httphelper {

// The body of the detached thread of one asynchronous send: will-send, the transfer, then exactly
// one of finish, error or cancelled (none after a silent cancel).
void requestWorkerThread(std::unique_ptr<RequestWorkerThreadParam> param);

}  // namespace httphelper
