/*
 * Moves the anonymous user's rows into a named user's database. The anonymous file is attached to
 * the user's connection, so one transaction on that connection covers both the insert on one side
 * and the delete on the other. exportTo opens both files, builds the DAOs, attaches, and then runs
 * the four table moves one after another. Each move reads its rows through the anonymous
 * connection but deletes them through the user's, under the attached schema name. A table that
 * fails does not stop the later ones, yet makes the overall answer false.
 */
#include "account/AnonymousDataExporter.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include "account/Session.h"
#include "storage/DatabaseFiles.h"
#include "storage/GemsTransactionsDAO.h"
#include "storage/InventoryItemsDAO.h"
#include "storage/SQLDatabase.h"
#include "storage/SQLTransaction.h"
#include "storage/SyncInfoDAO.h"
#include "storage/UserComicsDAO.h"
#include "storage/UserNotesDAO.h"
#include "storage/UsersDAO.h"

namespace {

std::string anonymousPath() {
    return DatabaseFiles::pathFor(DatabaseFiles::userDatabaseName(Session::kAnonymousUsername));
}

bool fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

// Runs `sql` with `bind` filling its parameters; true when the statement completes.
template <class Bind>
bool runBound(SQLDatabase& database, const std::string& sql, Bind bind) {
    sqlite3_stmt* statement = database.acquireStatement(sql);
    if (statement == nullptr) {
        return false;
    }
    bind(statement);
    // Only SQLITE_DONE counts, so a statement that yields a row is reported as not completed. The
    // result is kept in a local because the statement is released before returning.
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    database.releaseStatement(sql, statement);
    return done;
}

// Deletes the anonymous row whose integer key is `key`, through the attached file.
bool deleteAnonymousRow(SQLDatabase& user, const std::string& table, const std::string& keyColumn, long key) {
    // Identifiers cannot be bound as parameters, so table and column are quoted into the text and
    // only the key is bound. For a table t with key k this gives: delete from anonymous_import."t"
    // where "k" = ?
    const std::string sql = std::string("delete from ") + AnonymousDataExporter::kAnonymousSchema + ".\"" +
                            table + "\" where \"" + keyColumn + "\" = ?";
    // True means that the statement ran; a key that matches no row completes as well.
    return runBound(user, sql, [key](sqlite3_stmt* s) { sqlite3_bind_int64(s, 1, key); });
}

// Keeps the anonymous file attached for the life of the object. It refers to the user's database
// without owning it, so that connection must stay open until the destructor has detached.
class Attachment {
public:
    Attachment(SQLDatabase& user, const std::string& path) : user_(user) {
        // The path is bound rather than pasted into the SQL, so a quote in it does no harm.
        // SQLITE_TRANSIENT makes SQLite take its own copy.
        attached_ = runBound(
            user_, std::string("attach database ? as ") + AnonymousDataExporter::kAnonymousSchema,
            [&path](sqlite3_stmt* s) { sqlite3_bind_text(s, 1, path.c_str(), -1, SQLITE_TRANSIENT); });
    }
    ~Attachment() {
        if (attached_) {
            user_.executeStatement(std::string("detach database ") + AnonymousDataExporter::kAnonymousSchema);
        }
    }
    bool attached() const { return attached_; }

private:
    SQLDatabase& user_;
    bool attached_ = false;
};

}  // namespace

// Stops at the first table that holds a row; without an anonymous file there is nothing to look
// at.
bool AnonymousDataExporter::existsAnonymousData() {
    const std::string path = anonymousPath();
    if (!fileExists(path)) {
        return false;
    }
    SQLDatabase anonymous(path);
    if (UserComicsDAO(&anonymous).table() && UserComicsDAO(&anonymous).table()->count() > 0) {
        return true;
    }
    GemsTransactionsDAO transactions(&anonymous);
    if (transactions.table() && transactions.table()->count() > 0) {
        return true;
    }
    InventoryItemsDAO inventory(&anonymous);
    if (inventory.table() && inventory.table()->count() > 0) {
        return true;
    }
    UserNotesDAO notes(&anonymous);
    return notes.table() && notes.table()->count() > 0;
}

bool AnonymousDataExporter::exportTo(const std::string& username) {
    const std::string path = anonymousPath();
    // For the anonymous name both connections would open the same file, and the rows would be
    // moved onto themselves.
    if (username.empty() || username == Session::kAnonymousUsername || !fileExists(path)) {
        return false;
    }
    SQLDatabase user(DatabaseFiles::pathFor(DatabaseFiles::userDatabaseName(username)));
    SQLDatabase anonymous(path);
    // The block below ends the attachment and the DAOs before the connections are closed, since
    // detaching still needs the user's connection.
    bool moved = false;
    {
        // The tables exist on both sides before the move.
        UserComicsDAO userComics(&user), anonymousComics(&anonymous);
        UserNotesDAO userNotes(&user), anonymousNotes(&anonymous);
        GemsTransactionsDAO userGems(&user), anonymousGems(&anonymous);
        InventoryItemsDAO userItems(&user), anonymousItems(&anonymous);
        SyncInfoDAO syncInfo(&user);
        Attachment attachment(user, path);
        // Nothing has been moved yet, and the anonymous balance is left as it is.
        if (!attachment.attached()) {
            return false;
        }
        moved = exportUserComics(user, anonymous);
        // The call stands to the left of &&, so it runs even when an earlier table failed. Written
        // as moved && exportGemsTransactions(...), it would be skipped after a failure.
        moved = exportGemsTransactions(user, anonymous) && moved;
        moved = exportNotes(user, anonymous) && moved;
        moved = exportInventory(user, anonymous) && moved;
    }
    user.close();
    anonymous.close();
    UsersDAO users;
    users.getUser(Session::kAnonymousUsername).setGems(0);
    return moved;
}

bool AnonymousDataExporter::exportUserComics(SQLDatabase& user, SQLDatabase& anonymous) {
    UserComicsDAO source(&anonymous);
    UserComicsDAO target(&user);
    SyncInfoDAO syncInfo(&user);
    // Read in full before the transaction starts, so the loop walks a copy while rows are deleted
    // from the table.
    const std::vector<UserComicDTO> comics = source.allComics();
    SQLTransaction transaction(&user, "import_comics");
    if (!transaction.isActive()) {
        return false;
    }
    for (const UserComicDTO& comic : comics) {
        if (!target.insertComic(comic)) {
            continue;  // the user has it already, or no room: it stays anonymous
        }
        // The created value is both the item's name for synchronisation and the key of the
        // anonymous row. If marking fails, the delete is not tried, and the method leaves without
        // committing.
        if (!syncInfo.markItemNeedsSync(std::to_string(comic.created), SyncItem::kTypeUserComic) ||
            !deleteAnonymousRow(user, source.table()->getName(), source.table()->createdField.getName(),
                                comic.created)) {
            return false;
        }
    }
    return transaction.commit();
}

bool AnonymousDataExporter::exportGemsTransactions(SQLDatabase& user, SQLDatabase& anonymous) {
    GemsTransactionsDAO source(&anonymous);
    GemsTransactionsDAO target(&user);
    const std::vector<GemsTransactionDTO> transactions = source.allTransactions();
    SQLTransaction transaction(&user, "import_gems");
    if (!transaction.isActive()) {
        return false;
    }
    for (const GemsTransactionDTO& gems : transactions) {
        GemsTransactionDTO copy = gems;
        copy.id = -1;  // a new row of the user's, never one that replaces theirs
        // A failed insert ends the whole table here, whereas a refused comic is skipped. The
        // delete must use gems.id, the original key, because copy.id is now -1.
        if (target.insertTransaction(copy) != 1 ||
            !deleteAnonymousRow(user, source.table()->getName(), source.table()->idField.getName(),
                                gems.id)) {
            return false;
        }
    }
    return transaction.commit();
}

bool AnonymousDataExporter::exportNotes(SQLDatabase& user, SQLDatabase& anonymous) {
    UserNotesDAO source(&anonymous);
    UserNotesDAO target(&user);
    SyncInfoDAO syncInfo(&user);
    const std::vector<UserNoteDTO> notes = source.allNotes();
    SQLTransaction transaction(&user, "import_notes");
    if (!transaction.isActive()) {
        return false;
    }
    for (const UserNoteDTO& note : notes) {
        // As with comics, a note that is not inserted stays with the anonymous user, and the
        // others go on.
        if (!target.insertNote(note)) {
            continue;
        }
        if (!syncInfo.markItemNeedsSync(std::to_string(note.created), SyncItem::kTypeUserNote) ||
            !deleteAnonymousRow(user, source.table()->getName(), source.table()->createdField.getName(),
                                note.created)) {
            return false;
        }
    }
    return transaction.commit();
}

bool AnonymousDataExporter::exportInventory(SQLDatabase& user, SQLDatabase& anonymous) {
    InventoryItemsDAO source(&anonymous);
    InventoryItemsDAO target(&user);
    const std::vector<InventoryItemDTO> items = source.allItems();
    SQLTransaction transaction(&user, "import_inventory");
    if (!transaction.isActive()) {
        return false;
    }
    for (const InventoryItemDTO& item : items) {
        InventoryItemDTO copy = item;
        copy.id = -1;
        // An insert that answers 0 has failed and ends the move uncommitted. The anonymous row is
        // found by item.id, as the copy has lost its key.
        if (target.insertItem(copy) == 0 || !deleteAnonymousRow(user, source.table()->getName(),
                                                                source.table()->idField.getName(), item.id)) {
            return false;
        }
    }
    return transaction.commit();
}
