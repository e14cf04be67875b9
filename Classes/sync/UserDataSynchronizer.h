#pragma once

#include <memory>
#include <string>
#include <vector>

#include "storage/GemsTransactionsDAO.h"
#include "storage/SyncInfoDAO.h"
#include "storage/SyncItem.h"
#include "sync/CloudFolder.h"
#include "sync/SyncLocalItems.h"
#include "sync/SynchronizerDelegate.h"
#include "sync/UserDataStepListener.h"

class SQLDatabase;
class SyncRunLease;
class UserDataFileSync;
class UserDataStepFinishDispatcher;

// Synchronises one logged-in user's data. A run reports the pending gem transactions and takes the
// service's balance (on the drawing thread), reconciles the comics, notes and wallpapers with the
// cloud folder (on a worker thread of its own), then tells its delegate on the drawing thread.
// Only one run per user is in progress at a time across all synchronisers of the process.
// Use on the drawing thread.
class UserDataSynchronizer : private UserDataStepListener {
public:
    static constexpr const char* kFinishFuncKey = "UserDataSynchronizer_finish";
    static constexpr const char* kRefusedFuncKey = "UserDataSynchronizer_refused";
    static constexpr long kGemsReportRequest = 0;
    enum State { kStateIdle = 1, kStateRunning = 2 };

    UserDataSynchronizer(const std::string& username, const std::string& accessToken);
    ~UserDataSynchronizer() override;
    UserDataSynchronizer(const UserDataSynchronizer&) = delete;
    UserDataSynchronizer& operator=(const UserDataSynchronizer&) = delete;

    // Same user, token, delegate and folder, with its own connection, DAOs and dispatcher.
    std::unique_ptr<UserDataSynchronizer> copy() const;

    // Replaces the cloud folder; an empty key leaves none.
    void linkCloudFolder(const std::string& key);
    const CloudFolder* cloudFolder() const { return cloudFolder_.get(); }

    // False when a run of this synchroniser is in progress (that run goes on with its own delegate).
    // Also false when another synchroniser of the same user is running: then the delegate is told
    // onSynchronizerError on the next frame, so that a caller waiting for the end still hears of it.
    bool synchronize(SynchronizerDelegate* delegate);
    // Ends the current run without any further callback. A gem report already sent still has its
    // answer applied (see GemsReport) and a running file step completes its work, but neither
    // reports anything. Returns whether a run was in progress.
    bool cancelSynchronization();
    // The same, only when `delegate` is the one the run (or a pending refusal) would call.
    bool cancelSynchronization(SynchronizerDelegate* delegate);
    int currentState() const { return step_ != 0 ? kStateRunning : kStateIdle; }
    const std::string& getUsername() const { return username_; }
    const std::string& getAccessToken() const { return accessToken_; }
    SynchronizerDelegate* getDelegate() const { return delegate_; }

    bool setUserComicNeedsSync(long created);
    bool setUserNoteNeedsSync(long created);
    bool setWallpaperNeedsSync(const std::string& wallpaperId);
    bool setUserComicNeedsDelete(long created);
    bool setUserNoteNeedsDelete(long created);
    bool setWallpaperNeedsDelete(const std::string& wallpaperId);

    bool readLocalItem(const std::string& localId, SyncItem::Type type, std::vector<char>& bytes) const;
    bool addLocalItem(const std::string& localId, SyncItem::Type type, const std::vector<char>& bytes);
    bool deleteLocalItem(const std::string& localId, SyncItem::Type type);

    // File workers still running in the process (a destroyed synchroniser's worker included).
    static int runningWorkers();

private:
    void performNextStep();
    void performGemsReport();
    void performFileStep();
    void onGemsReported(unsigned long runId, bool accepted) override;
    void onFileStepFinished(unsigned long runId) override;
    void endRun(bool success);
    void resetRun();
    void deliverRefusals();
    // A reference to the dispatcher for work that hands its end over later.
    std::shared_ptr<UserDataStepFinishDispatcher> holdDispatcher();

    std::string username_;
    std::string accessToken_;
    // Declared first so that it is closed after the DAOs on it are gone.
    std::unique_ptr<SQLDatabase> database_;
    SyncInfoDAO syncInfo_;
    GemsTransactionsDAO transactions_;
    SyncLocalItems localItems_;
    std::unique_ptr<CloudFolder> cloudFolder_;

    int step_ = 0;
    unsigned long runId_ = 0;
    SynchronizerDelegate* delegate_ = nullptr;
    std::shared_ptr<SyncRunLease> lease_;
    std::shared_ptr<UserDataFileSync> fileSync_;
    UserDataStepFinishDispatcher* dispatcher_ = nullptr;
    std::vector<SynchronizerDelegate*> refused_;
};
