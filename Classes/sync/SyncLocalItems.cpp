/*
 * Gives a synchronisation run access to the local copy of an item by its local id and type: comics
 * and notes as records of the user's database, wallpapers as entries of the user's inventory. A
 * comic's or note's id is first parsed into the created value its record is looked up by, so an id
 * that does not parse is refused before the tables are touched. No transaction is opened here; a
 * caller that pairs a change with a sync date wraps both in one.
 */
#include "sync/SyncLocalItems.h"

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "economy/AppInventory.h"
#include "economy/WallpaperAppInventoryItem.h"
#include "storage/SQLDatabase.h"
#include "storage/UsersDAO.h"

SyncLocalItems::SyncLocalItems(SQLDatabase* userDatabase, const std::string& username,
                               const std::string& appDatabasePath)
    : database_(userDatabase),
      username_(username),
      appDatabasePath_(appDatabasePath),
      comics_(userDatabase),
      notes_(userDatabase) {}

bool SyncLocalItems::parseCreated(const std::string& localId, long& created) {
    // The digit check is needed because strtoll alone would take leading spaces, a sign or
    // trailing text: "12ab" would read as 12.
    if (localId.empty() || localId.size() > 19 ||
        localId.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    errno = 0;
    long long value = std::strtoll(localId.c_str(), nullptr, 10);
    // Nineteen digits can still overflow: "9999999999999999999" sets errno, which is why it is
    // cleared before the call. "0" gets past the digit check and is refused here.
    if (errno != 0 || value <= 0) {
        return false;
    }
    created = static_cast<long>(value);
    return true;
}

bool SyncLocalItems::readLocalItem(const std::string& localId, SyncItem::Type type,
                                   std::vector<char>& bytes) const {
    bytes.clear();
    if (type == SyncItem::kTypeWallpaper) {
        return !localId.empty();
    }
    long created = 0;
    if (!parseCreated(localId, created)) {
        return false;
    }
    std::string data;
    if (type == SyncItem::kTypeUserComic) {
        UserComicDTO comic = comics_.getComic(created);
        if (comic.created <= 0) {
            return false;
        }
        data = comic.data;
    } else if (type == SyncItem::kTypeUserNote) {
        UserNoteDTO note = notes_.getNote(created);
        if (note.created <= 0) {
            return false;
        }
        data = note.data;
    } else {
        return false;
    }
    bytes.assign(data.begin(), data.end());
    return true;
}

bool SyncLocalItems::addLocalItem(const std::string& localId, SyncItem::Type type,
                                  const std::vector<char>& bytes) {
    if (type == SyncItem::kTypeWallpaper) {
        if (localId.empty()) {
            return false;
        }
        // The user's row lives in the app database, reached here on a connection of its own.
        std::unique_ptr<SQLDatabase> appDatabase;
        // Declared after the connection it is given, so that it is destroyed before it.
        std::unique_ptr<UsersDAO> users;
        if (appDatabasePath_.empty()) {
            users = std::make_unique<UsersDAO>();
        } else {
            appDatabase = std::make_unique<SQLDatabase>(appDatabasePath_);
            users = std::make_unique<UsersDAO>(appDatabase.get());
        }
        AppInventory inventory(database_, users->getUser(username_));
        WallpaperAppInventoryItem wallpaper(localId);
        // An owned wallpaper counts as success without being registered again, so repeating a
        // download is harmless.
        return inventory.isItemUnlocked(wallpaper) || inventory.registerItem(wallpaper, false);
    }
    long created = 0;
    // An empty body is refused rather than stored, so it cannot replace the text of an existing
    // comic or note.
    if (!parseCreated(localId, created) || bytes.empty()) {
        return false;
    }
    std::string text(bytes.begin(), bytes.end());
    if (type == SyncItem::kTypeUserComic) {
        return comics_.updateComic(UserComicDTO{created, 0, text});
    }
    if (type == SyncItem::kTypeUserNote) {
        return notes_.updateNote(UserNoteDTO{created, text});
    }
    return false;
}

bool SyncLocalItems::deleteLocalItem(const std::string& localId, SyncItem::Type type) {
    long created = 0;
    if (!parseCreated(localId, created)) {
        return false;
    }
    if (type == SyncItem::kTypeUserComic) {
        return comics_.deleteComic(created);
    }
    if (type == SyncItem::kTypeUserNote) {
        return notes_.deleteNote(created);
    }
    return false;
}
