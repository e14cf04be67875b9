#pragma once

#include <memory>

#include "net/DelegateLink.h"
#include "net/RequestAsyncDelegate.h"

namespace httphelper {

// A delegate whose results arrive on the drawing thread, replayed from the per-frame queue.
// Destroy it on the drawing thread; its queued results are then dropped and never delivered.
class MainThreadRequestAsyncDelegate : public RequestAsyncDelegate, private DelegateCallReceiver {
public:
    MainThreadRequestAsyncDelegate();
    MainThreadRequestAsyncDelegate(const MainThreadRequestAsyncDelegate&) = delete;
    MainThreadRequestAsyncDelegate& operator=(const MainThreadRequestAsyncDelegate&) = delete;

    // Worker side: these only queue the call.
    void onRequestWillSend(long tag, const std::shared_ptr<Request>& request) final;
    void onRequestFinish(long tag, const Response& response) final;
    void onRequestError(long tag, const Response& response) final;
    void onRequestCancelled(long tag, const std::shared_ptr<Request>& request) final;

    ~MainThreadRequestAsyncDelegate() override;

    // Drawing-thread side.
    virtual void onMainThreadRequestWillSend(long /*tag*/, const std::shared_ptr<Request>& /*request*/) {}
    virtual void onMainThreadRequestFinish(long tag, const Response& response) = 0;
    virtual void onMainThreadRequestError(long /*tag*/, const Response& /*response*/) {}
    virtual void onMainThreadRequestCancelled(long /*tag*/, const std::shared_ptr<Request>& /*request*/) {}

    // The liveness token that queued calls hold instead of a bare pointer.
    std::shared_ptr<DelegateLink> link() const { return link_; }

private:
    void replayMainThreadCall(const DelegateMainThreadCall& call) override;

    std::shared_ptr<DelegateLink> link_;
};

}  // namespace httphelper
