#include "sync/UserDataSynchronizer.h"

#include <json/json.h>

#include <atomic>
#include <system_error>
#include <thread>

#include "engine/FrameScheduler.h"
#include "engine/Stage.h"
#include "service/MonetizationDTO.h"
#include "service/MonetizationRequest.h"
#include "service/ResponseParser.h"
#include "service/TarveloRequest.h"
#include "storage/DatabaseFiles.h"
#include "storage/SQLDatabase.h"
#include "storage/SQLTransaction.h"
#include "storage/UsersDAO.h"
#include "sync/SyncRunLease.h"
#include "sync/UserDataFileSync.h"
#include "sync/UserDataStepFinishDispatcher.h"

namespace {

std::atomic<int> gRunningWorkers{0};

std::string idsToJson(const std::vector<GemsTransactionDTO>& transactions) {
    Json::Value ids(Json::arrayValue);
    for (const GemsTransactionDTO& transaction : transactions) {
        ids.append(static_cast<Json::Int64>(transaction.id));
    }
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, ids);
}

std::vector<long> idsFromJson(const std::string& text) {
    std::vector<long> ids;
    Json::CharReaderBuilder builder;
    builder["stackLimit"] = 4;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    if (text.empty() || !reader->parse(text.data(), text.data() + text.size(), &value, &errors) ||
        !value.isArray()) {
        return ids;
    }
    for (const Json::Value& id : value) {
        if (id.isInt64()) {
            ids.push_back(static_cast<long>(id.asInt64()));
        }
    }
    return ids;
}

}  // namespace

UserDataSynchronizer::UserDataSynchronizer(const std::string& username, const std::string& accessToken)
    : username_(username),
      accessToken_(accessToken),
      database_(
          std::make_unique<SQLDatabase>(DatabaseFiles::pathFor(DatabaseFiles::userDatabaseName(username)))),
      syncInfo_(database_.get()),
      transactions_(database_.get()),
      localItems_(database_.get(), username) {
    dispatcher_ = new UserDataStepFinishDispatcher();
    dispatcher_->init(this);
}

UserDataSynchronizer::~UserDataSynchronizer() {
    dropRequestInFlight();
    eng::FrameScheduler* scheduler = eng::Stage::instance()->scheduler();
    dispatcher_->detach();
    scheduler->cancelAll(dispatcher_);
    scheduler->cancelAll(this);
    dispatcher_->release();
    if (fileSync_) {
        // The worker holds what it uses; it stops at its next item and ends on its own.
        fileSync_->stop();
    }
    fileSync_.reset();
    lease_.reset();
}

std::unique_ptr<UserDataSynchronizer> UserDataSynchronizer::copy() const {
    auto other = std::make_unique<UserDataSynchronizer>(username_, accessToken_);
    other->delegate_ = delegate_;
    if (cloudFolder_) {
        other->cloudFolder_ = std::make_unique<CloudFolder>(*cloudFolder_);
    }
    return other;
}

void UserDataSynchronizer::linkCloudFolder(const std::string& key) {
    cloudFolder_.reset();
    if (!key.empty()) {
        cloudFolder_ = std::make_unique<CloudFolder>(CloudFolder::kApplicationName,
                                                     TarveloRequest::defaultApiURLPrefix(), key);
    }
}

bool UserDataSynchronizer::synchronize(SynchronizerDelegate* delegate) {
    if (step_ != 0) {
        return false;
    }
    std::shared_ptr<SyncRunLease> lease = SyncRunLease::acquire(username_);
    if (!lease) {
        if (delegate != nullptr) {
            refused_.push_back(delegate);
            eng::Stage::instance()->scheduler()->post(this, kRefusedFuncKey, [this] { deliverRefusals(); });
        }
        return false;
    }
    lease_ = std::move(lease);
    delegate_ = delegate;
    ++runId_;
    if (delegate_ != nullptr) {
        delegate_->onSynchronizerStarted(this);
    }
    performNextStep();
    return true;
}

void UserDataSynchronizer::deliverRefusals() {
    std::vector<SynchronizerDelegate*> refused;
    refused.swap(refused_);
    for (SynchronizerDelegate* delegate : refused) {
        delegate->onSynchronizerError(this);
    }
}

bool UserDataSynchronizer::cancelSynchronization() {
    if (!refused_.empty()) {
        refused_.clear();
        eng::Stage::instance()->scheduler()->cancel(this, kRefusedFuncKey);
    }
    if (step_ == 0) {
        return false;
    }
    dropRequestInFlight();
    resetRun();
    return true;
}

bool UserDataSynchronizer::cancelSynchronization(SynchronizerDelegate* delegate) {
    for (auto it = refused_.begin(); it != refused_.end();) {
        it = *it == delegate ? refused_.erase(it) : it + 1;
    }
    if (step_ == 0 || delegate_ != delegate) {
        return false;
    }
    dropRequestInFlight();
    resetRun();
    return true;
}

void UserDataSynchronizer::dropRequestInFlight() {
    if (inFlight_) {
        inFlight_->cancel(true);
        inFlight_.reset();
    }
    // Requests whose will-send is still queued are cancelled as soon as it arrives.
    staleWillSends_ = awaitingWillSend_;
}

void UserDataSynchronizer::resetRun() {
    step_ = 0;
    ++runId_;
    delegate_ = nullptr;
    lease_.reset();
    fileSync_.reset();
}

void UserDataSynchronizer::performNextStep() {
    const int step = step_++;
    switch (step) {
        case 0:
            performGemsReport();
            break;
        case 1:
            performFileStep();
            break;
        default:
            endRun(true);
            break;
    }
}

void UserDataSynchronizer::performGemsReport() {
    const std::vector<GemsTransactionDTO> pending = transactions_.allTransactions();
    long gems = 0;
    for (const GemsTransactionDTO& transaction : pending) {
        gems += transaction.gems;
    }
    auto request = std::make_shared<MonetizationRequest>();
    if (!request->init(accessToken_, gems, 0)) {
        endRun(false);
        return;
    }
    request->setUserData(idsToJson(pending));
    if (!request->sendAsync(kGemsReportRequest, this)) {
        endRun(false);
        return;
    }
    ++awaitingWillSend_;
}

void UserDataSynchronizer::onTarveloRequestWillSend(long /*tag*/,
                                                    const std::shared_ptr<httphelper::Request>& request) {
    if (awaitingWillSend_ > 0) {
        --awaitingWillSend_;
    }
    if (staleWillSends_ > 0) {
        --staleWillSends_;
        request->cancel(true);
        return;
    }
    inFlight_ = request;
}

void UserDataSynchronizer::onTarveloRequestFinish(long tag, const httphelper::Response& response) {
    if (tag != kGemsReportRequest || !inFlight_ || response.request != inFlight_.get() || step_ != 1) {
        return;
    }
    inFlight_.reset();
    applyGemsReport(response);
    performNextStep();
}

void UserDataSynchronizer::applyGemsReport(const httphelper::Response& response) {
    // A 200 answer means the service applied the reported changes, even when its body is unreadable:
    // keeping them would report them again.
    SQLTransaction transaction(database_.get(), "gems_report");
    for (long id : idsFromJson(response.userData)) {
        transactions_.deleteTransaction(id);
    }
    transaction.commit();
    MonetizationDTO balance;
    if (ResponseParser::parse(response.body, balance)) {
        if (!users_) {
            users_ = std::make_unique<UsersDAO>();
        }
        users_->getUser(username_).setGems(balance.gems);
    }
}

void UserDataSynchronizer::onTarveloRequestError(long tag, const httphelper::Response& response,
                                                 ErrorReason /*reason*/) {
    if (tag != kGemsReportRequest || !inFlight_ || response.request != inFlight_.get() || step_ != 1) {
        return;
    }
    inFlight_.reset();
    endRun(false);
}

void UserDataSynchronizer::onTarveloRequestCancelled(long tag,
                                                     const std::shared_ptr<httphelper::Request>& request) {
    if (tag != kGemsReportRequest || !inFlight_ || request != inFlight_ || step_ != 1) {
        return;
    }
    inFlight_.reset();
    endRun(false);
}

void UserDataSynchronizer::performFileStep() {
    std::unique_ptr<CloudFolder> folder;
    if (cloudFolder_) {
        folder = std::make_unique<CloudFolder>(*cloudFolder_);
    }
    fileSync_ = std::make_shared<UserDataFileSync>(username_, database_->getFilename(),
                                                   DatabaseFiles::pathFor(DatabaseFiles::appDatabaseName()),
                                                   std::move(folder));

    eng::FrameScheduler* scheduler = eng::Stage::instance()->scheduler();
    dispatcher_->retain();
    std::shared_ptr<UserDataStepFinishDispatcher> dispatcher(
        dispatcher_, [](UserDataStepFinishDispatcher* held) { held->release(); });
    const unsigned long runId = runId_;
    ++gRunningWorkers;
    try {
        std::thread([job = fileSync_, lease = lease_, dispatcher, scheduler, runId]() mutable {
            job->perform();
            job.reset();
            // Let go of the run before handing over, so that the end can start the next one.
            lease.reset();
            UserDataStepFinishDispatcher* target = dispatcher.get();
            scheduler->post(target, kFinishFuncKey, [dispatcher, runId] { dispatcher->run(runId); });
            dispatcher.reset();
            --gRunningWorkers;
        }).detach();
    } catch (const std::system_error&) {
        --gRunningWorkers;
        endRun(false);
    }
}

void UserDataSynchronizer::onFileStepFinished(unsigned long runId) {
    if (runId != runId_ || step_ != 2) {
        return;
    }
    fileSync_.reset();
    performNextStep();
}

void UserDataSynchronizer::endRun(bool success) {
    SynchronizerDelegate* delegate = delegate_;
    // The run is over before anyone hears of it, so that the delegate may start the next one.
    resetRun();
    if (delegate == nullptr) {
        return;
    }
    if (success) {
        delegate->onSynchronizerFinished(this);
    } else {
        delegate->onSynchronizerError(this);
    }
}

bool UserDataSynchronizer::setUserComicNeedsSync(long created) {
    return syncInfo_.markItemNeedsSync(std::to_string(created), SyncItem::kTypeUserComic);
}

bool UserDataSynchronizer::setUserNoteNeedsSync(long created) {
    return syncInfo_.markItemNeedsSync(std::to_string(created), SyncItem::kTypeUserNote);
}

bool UserDataSynchronizer::setWallpaperNeedsSync(const std::string& wallpaperId) {
    return syncInfo_.markItemNeedsSync(wallpaperId, SyncItem::kTypeWallpaper);
}

bool UserDataSynchronizer::setUserComicNeedsDelete(long created) {
    return syncInfo_.markItemNeedsDelete(std::to_string(created), SyncItem::kTypeUserComic);
}

bool UserDataSynchronizer::setUserNoteNeedsDelete(long created) {
    return syncInfo_.markItemNeedsDelete(std::to_string(created), SyncItem::kTypeUserNote);
}

bool UserDataSynchronizer::setWallpaperNeedsDelete(const std::string& wallpaperId) {
    return syncInfo_.markItemNeedsDelete(wallpaperId, SyncItem::kTypeWallpaper);
}

std::vector<char> UserDataSynchronizer::readLocalItem(const std::string& localId, SyncItem::Type type) const {
    return localItems_.readLocalItem(localId, type);
}

bool UserDataSynchronizer::addLocalItem(const std::string& localId, SyncItem::Type type,
                                        const std::vector<char>& bytes) {
    return localItems_.addLocalItem(localId, type, bytes);
}

bool UserDataSynchronizer::deleteLocalItem(const std::string& localId, SyncItem::Type type) {
    return localItems_.deleteLocalItem(localId, type);
}

int UserDataSynchronizer::runningWorkers() {
    return gRunningWorkers.load();
}
