#pragma once

#include <memory>

#include "net/MainThreadRequestAsyncDelegate.h"

// How screens receive service results: on the drawing thread, each with the caller's tag.
class TarveloRequestAsyncDelegate : public httphelper::MainThreadRequestAsyncDelegate {
public:
    enum ErrorReason {
        kErrorReasonRequestFailed = 1,  // transport failure or any status but 200
    };

    void onMainThreadRequestWillSend(long tag, const std::shared_ptr<httphelper::Request>& request) override;
    void onMainThreadRequestFinish(long tag, const httphelper::Response& response) override;
    void onMainThreadRequestError(long tag, const httphelper::Response& response) override;
    void onMainThreadRequestCancelled(long tag, const std::shared_ptr<httphelper::Request>& request) override;

    virtual void onTarveloRequestWillSend(long /*tag*/,
                                          const std::shared_ptr<httphelper::Request>& /*request*/) {}
    virtual void onTarveloRequestFinish(long tag, const httphelper::Response& response) = 0;
    virtual void onTarveloRequestError(long /*tag*/, const httphelper::Response& /*response*/,
                                       ErrorReason /*reason*/) {}
    virtual void onTarveloRequestCancelled(long /*tag*/,
                                           const std::shared_ptr<httphelper::Request>& /*request*/) {}
};
