#pragma once

namespace httphelper {

// What every transfer offers to the code that only wants to stop it.
class AbstractRequest {
public:
    virtual ~AbstractRequest() = default;
    // A silent cancel also suppresses the final callback of an asynchronous send.
    virtual void cancel(bool silent = false) = 0;
};

}  // namespace httphelper
