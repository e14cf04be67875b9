#include "sync/UserDataFileSync.h"

#include <set>

#include "service/TarveloRequest.h"
#include "storage/SQLDatabase.h"
#include "storage/SQLTransaction.h"
#include "storage/SyncInfoDAO.h"
#include "sync/SyncLocalItems.h"

namespace {

// Dates below the first one the service hands out mean the item was never stored in the folder.
bool wasSynchronized(const SyncItem& item) {
    return item.getSyncDate() >= SyncInfoDAO::kFirstServiceDate;
}

}  // namespace

UserDataFileSync::UserDataFileSync(const std::string& username, const std::string& userDatabasePath,
                                   const std::string& appDatabasePath, std::unique_ptr<CloudFolder> folder)
    : username_(username),
      userDatabasePath_(userDatabasePath),
      appDatabasePath_(appDatabasePath),
      folder_(std::move(folder)) {}

void UserDataFileSync::stop() {
    stop_ = true;
    if (folder_) {
        folder_->cancel();
    }
}

void UserDataFileSync::sign(int method) {
    std::vector<std::string> headers;
    TarveloRequest::appendHeaderSignature(headers, method);
    folder_->setRequestHeaders(headers);
}

void UserDataFileSync::perform() {
    if (!folder_ || stop_) {
        return;
    }
    SQLDatabase database(userDatabasePath_);
    SyncInfoDAO info(&database);
    SyncLocalItems local(&database, username_, appDatabasePath_);
    Context context{&database, &info, &local};

    sign(httphelper::Request::kMethodGet);
    std::vector<CloudFolder::FileInfo> listing;
    std::vector<std::string> unreadable;
    if (!folder_->getFolderContents(listing, &unreadable)) {
        return;  // a failed listing says nothing about which items exist
    }
    std::vector<RemoteFile> remote;
    for (const CloudFolder::FileInfo& file : listing) {
        SyncItem item(file.name, file.lastUpdate);
        if (item.isValid()) {
            remote.push_back(RemoteFile{file.name, item});
        }
    }
    const std::vector<SyncItem> localItems = info.allItems();

    // An item whose file is listed without a readable date exists in the folder all the same: it is
    // neither deleted here as gone nor uploaded over, and waits for a listing that reads.
    std::set<std::string> matched;
    for (const std::string& name : unreadable) {
        SyncItem item(name, 0);
        if (item.isValid()) {
            matched.insert(item.getSyncFilename());
        }
    }
    std::vector<const RemoteFile*> remoteOnly;
    for (const RemoteFile& file : remote) {
        if (stop_) {
            return;
        }
        const std::string name = file.item.getSyncFilename();
        const SyncItem* pair = nullptr;
        for (const SyncItem& item : localItems) {
            if (item == file.item) {
                pair = &item;
                break;
            }
        }
        if (pair == nullptr) {
            remoteOnly.push_back(&file);
            continue;
        }
        if (!matched.insert(name).second) {
            continue;  // a second file for an item already handled in this run
        }
        syncPair(context, file, *pair);
    }
    for (const SyncItem& item : localItems) {
        if (stop_) {
            return;
        }
        if (matched.count(item.getSyncFilename()) == 0) {
            syncLocalOnly(context, item);
        }
    }
    for (const RemoteFile* file : remoteOnly) {
        if (stop_) {
            return;
        }
        syncRemoteOnly(context, *file);
    }
}

void UserDataFileSync::syncPair(Context& context, const RemoteFile& remote, const SyncItem& local) {
    if (context.info->doesItemNeedDelete(local)) {
        sign(httphelper::Request::kMethodDelete);
        if (folder_->deleteFile(remote.name)) {
            context.info->deleteSyncItem(local);
        }
    } else if (remote.item.getSyncDate() < local.getSyncDate()) {
        upload(context, local);
    } else if (local.getSyncDate() < remote.item.getSyncDate()) {
        download(context, remote,
                 [&] { return context.info->updateSyncDate(local, remote.item.getSyncDate()); });
    }
}

void UserDataFileSync::syncLocalOnly(Context& context, const SyncItem& local) {
    if (!wasSynchronized(local)) {
        if (context.info->doesItemNeedDelete(local)) {
            context.info->deleteSyncItem(local);  // created and deleted here, never stored remotely
        } else {
            upload(context, local);
        }
        return;
    }
    // Its file is gone from a listing that succeeded: it was deleted on another device.
    SQLTransaction transaction(context.database, "sync_delete_local");
    if (transaction.isActive() && context.local->deleteLocalItem(local.getLocalId(), local.getType()) &&
        context.info->deleteSyncItem(local)) {
        transaction.commit();
    }
}

void UserDataFileSync::syncRemoteOnly(Context& context, const RemoteFile& remote) {
    download(context, remote, [&] {
        return context.info->insertSyncItem(
            SyncItem(remote.item.getSyncFilename(), remote.item.getSyncDate()));
    });
}

void UserDataFileSync::upload(Context& context, const SyncItem& local) {
    // A wallpaper's file is empty: its name alone says that the user owns it. A comic or note whose
    // record is gone has nothing to send.
    std::vector<char> bytes;
    if (!context.local->readLocalItem(local.getLocalId(), local.getType(), bytes)) {
        return;
    }
    sign(httphelper::Request::kMethodPut);
    CloudFolder::FileInfo stored;
    if (!folder_->addFile(local.getSyncFilename(), bytes, true, stored)) {
        return;
    }
    // The child may have saved the item again while its file was on the way: then the folder holds an
    // older version, and the local date must stay ahead of the folder's so the next run uploads the
    // edit instead of taking it as synchronised. The transaction keeps an edit from slipping in between
    // the comparison and the date.
    SQLTransaction transaction(context.database, "sync_uploaded");
    std::vector<char> now;
    const bool editedMeanwhile =
        !context.local->readLocalItem(local.getLocalId(), local.getType(), now) || now != bytes;
    if (context.info->updateSyncDate(local, editedMeanwhile ? stored.lastUpdate + 1 : stored.lastUpdate) &&
        transaction.isActive()) {
        transaction.commit();
    }
}

template <class Remember>
void UserDataFileSync::download(Context& context, const RemoteFile& remote, Remember remember) {
    sign(httphelper::Request::kMethodGet);
    std::vector<char> bytes;
    if (!folder_->getFile(remote.name, true, bytes) || stop_) {
        return;
    }
    SQLTransaction transaction(context.database, "sync_store_item");
    if (transaction.isActive() &&
        context.local->addLocalItem(remote.item.getLocalId(), remote.item.getType(), bytes) && remember()) {
        transaction.commit();
    }
}
