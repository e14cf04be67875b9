#pragma once

#include <memory>
#include <string>
#include <vector>

#include "net/RequestAsyncDelegate.h"

namespace eng {
class FrameScheduler;
}
class SyncRunLease;
class UserDataStepFinishDispatcher;

// One report of pending gem transactions to the service. Its answer is applied where the transfer
// ran, on connections of its own: on a 200 answer the reported transactions are deleted (the
// service applied them, whatever the body says) and a readable balance becomes the user's confirmed
// one. It then hands the outcome to the drawing thread and deletes itself. Because the answer is
// applied even when nobody listens any more, a run that is cancelled or destroyed mid-report never
// leaves transactions behind that the service already counted; the run's lease is held until then.
class GemsReport : public httphelper::RequestAsyncDelegate {
public:
    static constexpr const char* kDoneFuncKey = "UserDataSynchronizer_gems";

    struct Target {
        std::string username;
        std::string userDatabasePath;
        std::string appDatabasePath;
        std::shared_ptr<SyncRunLease> lease;
        std::shared_ptr<UserDataStepFinishDispatcher> dispatcher;
        eng::FrameScheduler* scheduler = nullptr;
        unsigned long runId = 0;
    };

    // Sends the report of `ids` summing to `gems`; false when it could not be sent (then nothing
    // is called back).
    static bool send(const std::string& accessToken, const std::vector<long>& ids, long gems, Target target);

    void onRequestFinish(long tag, const httphelper::Response& response) override;
    void onRequestError(long tag, const httphelper::Response& response) override;
    void onRequestCancelled(long tag, const std::shared_ptr<httphelper::Request>& request) override;

private:
    GemsReport(const std::vector<long>& ids, Target target) : ids_(ids), target_(std::move(target)) {}
    void apply(const httphelper::Response& response);
    void finish(bool accepted);

    std::vector<long> ids_;
    Target target_;
};
