#pragma once

#include <string>
#include <vector>

#include "storage/SyncItem.h"
#include "storage/UserComicsDAO.h"
#include "storage/UserNotesDAO.h"

class SQLDatabase;

// Reads, stores and deletes the local side of synchronised items on one connection to the user's
// database. Local ids of comics and notes are their created value in decimal.
class SyncLocalItems {
public:
    // `appDatabasePath` is the file that holds the user's row (for wallpapers); empty means the
    // app database of the writable directory.
    SyncLocalItems(SQLDatabase* userDatabase, const std::string& username,
                   const std::string& appDatabasePath = std::string());

    // Whether the item is here to upload, and its bytes: the data of a stored comic or note; a
    // wallpaper has none (its file only says that it is owned). False for a comic or note whose record
    // is gone and for anything else.
    bool readLocalItem(const std::string& localId, SyncItem::Type type, std::vector<char>& bytes) const;
    // Stores a downloaded item: a non-empty comic or note, or a wallpaper registered as owned
    // without paying (an owned one counts as stored).
    bool addLocalItem(const std::string& localId, SyncItem::Type type, const std::vector<char>& bytes);
    // Deletes a comic or note; wallpapers are never deleted here.
    bool deleteLocalItem(const std::string& localId, SyncItem::Type type);

    // A created value: decimal digits only, above 0 and within a long.
    static bool parseCreated(const std::string& localId, long& created);

private:
    SQLDatabase* database_;
    std::string username_;
    std::string appDatabasePath_;
    UserComicsDAO comics_;
    UserNotesDAO notes_;
};
