#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "storage/SyncItem.h"
#include "sync/CloudFolder.h"

class SyncInfoDAO;
class SyncLocalItems;
class SQLDatabase;

// The file step of one synchronisation run: reconciles the user's items with the cloud folder. It
// runs on a worker thread with its own connection and DAOs, so it shares nothing with the session
// or the engine; `stop` may be called from any thread and ends it at the next item.
class UserDataFileSync {
public:
    // Without a folder there is nothing to reconcile. The paths of the user's and the app's
    // database files are worked out by the caller, so that the worker never asks the engine.
    UserDataFileSync(const std::string& username, const std::string& userDatabasePath,
                     const std::string& appDatabasePath, std::unique_ptr<CloudFolder> folder);

    void perform();
    void stop();
    bool isStopped() const { return stop_.load(); }

private:
    struct RemoteFile {
        std::string name;  // as listed
        SyncItem item;
    };
    struct Context {
        SQLDatabase* database;
        SyncInfoDAO* info;
        SyncLocalItems* local;
    };

    void sign(int method);
    void syncPair(Context& context, const RemoteFile& remote, const SyncItem& local);
    void syncLocalOnly(Context& context, const SyncItem& local);
    void syncRemoteOnly(Context& context, const RemoteFile& remote);
    void upload(Context& context, const SyncItem& local);
    // Downloads `remote` and stores it; `remember` records the agreed date in the same transaction.
    template <class Remember>
    void download(Context& context, const RemoteFile& remote, Remember remember);

    std::string username_;
    std::string userDatabasePath_;
    std::string appDatabasePath_;
    std::unique_ptr<CloudFolder> folder_;
    std::atomic<bool> stop_{false};
};
