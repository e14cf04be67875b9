/*
 * Drives one synchronisation run for a user: it reports the pending gem transactions, then
 * reconciles the items with the cloud folder on a detached worker thread, then tells the delegate
 * how it went. Both steps return through the scheduler and the dispatcher to the drawing thread,
 * where the step counter and run id decide whether the result still belongs to the current run.
 * The user's lease keeps a second synchroniser object from running at the same time. Outside a
 * run, the object marks items for the next one and gives direct access to their local copies.
 */
#include "sync/UserDataSynchronizer.h"

#include <atomic>
#include <system_error>
#include <thread>

#include "engine/FrameScheduler.h"
#include "engine/Stage.h"
#include "service/TarveloRequest.h"
#include "storage/DatabaseFiles.h"
#include "storage/SQLDatabase.h"
#include "sync/GemsReport.h"
#include "sync/SyncRunLease.h"
#include "sync/UserDataFileSync.h"
#include "sync/UserDataStepFinishDispatcher.h"

namespace {

// Counts file workers of all synchronisers in the process; atomic because a worker lowers it from
// its own thread.
std::atomic<int> gRunningWorkers{0};

}  // namespace

UserDataSynchronizer::UserDataSynchronizer(const std::string& username, const std::string& accessToken)
    : username_(username),
      accessToken_(accessToken),
      database_(
          std::make_unique<SQLDatabase>(DatabaseFiles::pathFor(DatabaseFiles::userDatabaseName(username)))),
      syncInfo_(database_.get()),
      transactions_(database_.get()),
      localItems_(database_.get(), username) {
    // The object keeps this reference until its destructor; reports and workers add their own
    // through holdDispatcher.
    dispatcher_ = new UserDataStepFinishDispatcher();
    dispatcher_->init(this);
}

UserDataSynchronizer::~UserDataSynchronizer() {
    eng::FrameScheduler* scheduler = eng::Stage::instance()->scheduler();
    // Detaching comes first: a report or worker that outlives this object can still post to the
    // dispatcher, and the hand-over then finds no listener.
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

// The copy opens its own connection and has its own dispatcher, and starts idle. It does not take
// over a run: while this object holds the user's lease, the copy's synchronize is refused.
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
    // A second call on a running object returns false without telling the delegate, unlike a
    // refusal for a lease held elsewhere.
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
    // The run may already be over when this returns: if the report cannot be sent, the delegate
    // hears the error first and the result is still true, meaning that a run was started.
    performNextStep();
    return true;
}

void UserDataSynchronizer::deliverRefusals() {
    std::vector<SynchronizerDelegate*> refused;
    // Swapped out first, because a delegate may call synchronize again from its callback and be
    // refused once more, which would grow the list during the loop.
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
    resetRun();
    return true;
}

// Withdraws one delegate: its waiting refusals are dropped, and the run ends only if it was
// started for that delegate. It gets no callback for this.
bool UserDataSynchronizer::cancelSynchronization(SynchronizerDelegate* delegate) {
    for (auto it = refused_.begin(); it != refused_.end();) {
        it = *it == delegate ? refused_.erase(it) : it + 1;
    }
    if (step_ == 0 || delegate_ != delegate) {
        return false;
    }
    resetRun();
    return true;
}

// Each call takes one reference, and the deleter gives it back when the last copy of the returned
// pointer goes, on whichever thread that happens.
std::shared_ptr<UserDataStepFinishDispatcher> UserDataSynchronizer::holdDispatcher() {
    dispatcher_->retain();
    return std::shared_ptr<UserDataStepFinishDispatcher>(
        dispatcher_, [](UserDataStepFinishDispatcher* held) { held->release(); });
}

void UserDataSynchronizer::resetRun() {
    step_ = 0;
    // A new id makes late results of the old run stale: if run 5 is cancelled the id becomes 6,
    // and a report carrying 5 is ignored.
    ++runId_;
    delegate_ = nullptr;
    lease_.reset();
    fileSync_.reset();
}

void UserDataSynchronizer::performNextStep() {
    // The counter moves on before the step runs, so it reads 1 while the gem report is out and 2
    // during the file step; the handlers below check for these values.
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
    std::vector<long> ids;
    long gems = 0;
    for (const GemsTransactionDTO& transaction : pending) {
        ids.push_back(transaction.id);
        gems += transaction.gems;
    }
    GemsReport::Target target;
    target.username = username_;
    // The report opens connections of its own from these paths, as it may outlive this object and
    // its database.
    target.userDatabasePath = database_->getFilename();
    target.appDatabasePath = DatabaseFiles::pathFor(DatabaseFiles::appDatabaseName());
    target.lease = lease_;
    target.dispatcher = holdDispatcher();
    target.scheduler = eng::Stage::instance()->scheduler();
    target.runId = runId_;
    // A failed send calls nothing back, so the run has to be ended here.
    if (!GemsReport::send(accessToken_, ids, gems, std::move(target))) {
        endRun(false);
    }
}

void UserDataSynchronizer::onGemsReported(unsigned long runId, bool accepted) {
    if (runId != runId_ || step_ != 1) {
        return;
    }
    if (accepted) {
        performNextStep();
    } else {
        endRun(false);
    }
}

void UserDataSynchronizer::performFileStep() {
    // The worker gets its own copy of the folder, so a later linkCloudFolder does not affect it.
    // With no folder linked the worker still runs, finds nothing to do and the run finishes
    // normally.
    std::unique_ptr<CloudFolder> folder;
    if (cloudFolder_) {
        folder = std::make_unique<CloudFolder>(*cloudFolder_);
    }
    fileSync_ = std::make_shared<UserDataFileSync>(username_, database_->getFilename(),
                                                   DatabaseFiles::pathFor(DatabaseFiles::appDatabaseName()),
                                                   std::move(folder));

    eng::FrameScheduler* scheduler = eng::Stage::instance()->scheduler();
    std::shared_ptr<UserDataStepFinishDispatcher> dispatcher = holdDispatcher();
    const unsigned long runId = runId_;
    // Raised before the thread starts; otherwise a quick worker could lower the count first.
    ++gRunningWorkers;
    try {
        std::thread([job = fileSync_, lease = lease_, dispatcher, scheduler, runId]() mutable {
            job->perform();
            job.reset();
            // Let go of the run before handing over, so that the end can start the next one.
            lease.reset();
            UserDataStepFinishDispatcher* target = dispatcher.get();
            // The queued call has its own reference to the dispatcher, so it stays alive after the
            // worker drops its own.
            scheduler->post(target, kFinishFuncKey, [dispatcher, runId] { dispatcher->run(runId); });
            dispatcher.reset();
            // Lowered last, when the worker has already let go of its job, lease and dispatcher.
            --gRunningWorkers;
        }).detach();
    } catch (const std::system_error&) {
        // No thread was started, so nothing else will lower the count or end the run.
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
    // Saved now because resetRun clears it.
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

// The created value in decimal is the item's local id: 1500 becomes "1500", which
// SyncLocalItems::parseCreated turns back into 1500 when the file step reads the comic.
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

bool UserDataSynchronizer::readLocalItem(const std::string& localId, SyncItem::Type type,
                                         std::vector<char>& bytes) const {
    return localItems_.readLocalItem(localId, type, bytes);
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
