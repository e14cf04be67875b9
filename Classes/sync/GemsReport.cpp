#include "sync/GemsReport.h"

#include "engine/FrameScheduler.h"
#include "service/MonetizationRequest.h"
#include "service/ResponseParser.h"
#include "storage/GemsTransactionsDAO.h"
#include "storage/MonetizationDTO.h"
#include "storage/SQLDatabase.h"
#include "storage/SQLTransaction.h"
#include "storage/UsersDAO.h"
#include "sync/SyncRunLease.h"
#include "sync/UserDataStepFinishDispatcher.h"

bool GemsReport::send(const std::string& accessToken, const std::vector<long>& ids, long gems,
                      Target target) {
    MonetizationRequest request;
    if (!request.init(accessToken, gems, 0)) {
        return false;
    }
    GemsReport* report = new GemsReport(ids, std::move(target));
    if (!request.sendAsync(0, report)) {
        delete report;
        return false;
    }
    return true;
}

void GemsReport::onRequestFinish(long /*tag*/, const httphelper::Response& response) {
    apply(response);
    finish(true);
}

void GemsReport::onRequestError(long /*tag*/, const httphelper::Response& /*response*/) {
    finish(false);
}

void GemsReport::onRequestCancelled(long /*tag*/, const std::shared_ptr<httphelper::Request>& /*request*/) {
    finish(false);
}

void GemsReport::apply(const httphelper::Response& response) {
    // Only an answer that reads as the new balance shows the service took the report: anything else
    // keeps the transactions for the next run, or the gems they hold would be lost.
    MonetizationDTO balance;
    if (!ResponseParser::parse(response.body, balance)) {
        return;
    }
    {
        SQLDatabase database(target_.userDatabasePath);
        GemsTransactionsDAO transactions(&database);
        SQLTransaction transaction(&database, "gems_report");
        for (long id : ids_) {
            transactions.deleteTransaction(id);
        }
        transaction.commit();
    }
    SQLDatabase appDatabase(target_.appDatabasePath);
    UsersDAO users(&appDatabase);
    users.getUser(target_.username).setGems(balance.gems);
}

void GemsReport::finish(bool accepted) {
    // The report is settled: a next run may report what is pending now.
    target_.lease.reset();
    std::shared_ptr<UserDataStepFinishDispatcher> dispatcher = std::move(target_.dispatcher);
    const unsigned long runId = target_.runId;
    target_.scheduler->post(dispatcher.get(), kDoneFuncKey,
                            [dispatcher, runId, accepted] { dispatcher->gemsReported(runId, accepted); });
    delete this;
}
