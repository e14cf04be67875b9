/*
 * Opens one SQLite file, runs statements on it and tells observers which tables changed. Changes
 * travel in two stages: the update hook files each changed row under the thread that made it, and
 * dispatchPendingChanges later takes that thread's list and calls the observers. Prepared
 * statements are held either in a cache of idle ones keyed by SQL text or in numbered slots that
 * last until close. Both stores belong to the current connection, so close empties them before it
 * releases the handle, while registered observers survive it.
 */
#include "storage/SQLDatabase.h"

#include <sqlite3.h>

#include <algorithm>

#include "storage/DatabaseRecovery.h"

// Opens nothing yet. The cell lives on the heap for as long as this object and is the pointer that
// SQLite hands back to the hook.
SQLDatabase::SQLDatabase(const std::string& filename) : filename_(filename), cell_(new Cell{this}) {}

SQLDatabase::~SQLDatabase() {
    // The hook's user data dies with this object, so the hook must go first; a connection the
    // owner left open is closed rather than leaked with a dangling hook.
    if (connection_ != nullptr) {
        close();
    }
}

bool SQLDatabase::open() {
    if (connection_ != nullptr) {
        return true;
    }
    sqlite3* connection = nullptr;
    // The full mutex flag puts the connection in SQLite's serialized mode, so several threads may
    // use this one handle.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(filename_.c_str(), &connection, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it must still be closed;
        // closing null does nothing.
        sqlite3_close_v2(connection);
        connection_ = nullptr;
        return false;
    }
    sqlite3_busy_timeout(connection, kBusyTimeoutMilliseconds);
    // A damaged file would read as empty (and lose the session with the app database): it is moved
    // aside and made again with what still reads, before anyone uses it.
    if (isRealFile() &&
        (DatabaseRecovery::isMarkedDamaged(filename_) || DatabaseRecovery::isDamaged(connection))) {
        // The handle has to go before the file is moved, or it would stay attached to the old
        // file.
        sqlite3_close(connection);
        connection = nullptr;
        // If the move fails, the second open is skipped and connection is still null, which the
        // close below accepts.
        if (!DatabaseRecovery::moveAsideAndSalvage(filename_) ||
            sqlite3_open_v2(filename_.c_str(), &connection, flags, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(connection);
            connection_ = nullptr;
            return false;
        }
        // The timeout belongs to a handle, not to the file, so the reopened one needs it again.
        sqlite3_busy_timeout(connection, kBusyTimeoutMilliseconds);
    }
    // The hook and connection_ are set only after every step that can fail, so a failed open
    // leaves the object closed.
    sqlite3_update_hook(connection, &SQLDatabase::updateHook, cell_.get());
    connection_ = connection;
    return true;
}

bool SQLDatabase::isRealFile() const {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // An empty name, ":memory:" and a "file:" URI do not name a plain path that could be moved
    // aside.
    return !filename_.empty() && filename_ != ":memory:" && filename_.rfind("file:", 0) != 0;
}

void SQLDatabase::noteResult(int sqliteResult) {
    if (DatabaseRecovery::isDamageCode(sqliteResult) && isRealFile()) {
        DatabaseRecovery::markDamaged(filename_);
    }
}

// Returns false both when nothing was open and when statements were still outstanding; in the
// second case the object nevertheless ends up closed and can be opened again.
bool SQLDatabase::close() {
    if (connection_ == nullptr) {
        return false;
    }
    // SQLite refuses a plain close while prepared statements exist, so both stores are emptied
    // first. Statements currently lent out by acquireStatement are in neither store and lead to
    // the fallback below.
    finalizeCachedStatements();
    finalizeKeptStatements();
    // The handle may outlive this call through sqlite3_close_v2, so the hook is detached while the
    // handle is still ours.
    sqlite3_update_hook(connection_, nullptr, nullptr);
    int rc = sqlite3_close(connection_);
    if (rc != SQLITE_OK) {
        // Statements still open elsewhere: SQLite closes the handle once they are finalized.
        sqlite3_close_v2(connection_);
    }
    connection_ = nullptr;
    {
        std::lock_guard<std::mutex> lock(pendingMutex_);
        // Changes that any thread recorded but did not dispatch are dropped without reaching the
        // observers.
        pending_.clear();
        pendingThreads_.store(0, std::memory_order_relaxed);
    }
    return rc == SQLITE_OK;
}

bool SQLDatabase::vacuum() {
    // SQLite refuses to vacuum inside an open transaction, in which case this returns false.
    return executeStatement("vacuum");
}

bool SQLDatabase::executeStatement(const std::string& sql) {
    if (connection_ == nullptr) {
        return false;
    }
    sqlite3_stmt* statement = nullptr;
    bool done = false;
    // Only the first statement in the text is compiled and run. Text that is empty or just a
    // comment prepares successfully to a null statement, and the method then returns false.
    if (sqlite3_prepare_v2(connection_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        statement != nullptr) {
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        }
        done = rc == SQLITE_DONE;
        noteResult(rc);
    }
    sqlite3_finalize(statement);
    // Dispatched after the statement is finalized, so an observer that runs SQL here does not meet
    // a half-finished one.
    dispatchPendingChanges();
    return done;
}

// The pointer is stored without ownership, so an observer must be removed before it is destroyed.
// Adding it twice to one table still gives one call per change.
void SQLDatabase::addObserver(const std::string& table, SQLTableObserver* observer) {
    if (observer == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> lock(observersMutex_);
    std::vector<SQLTableObserver*>& list = observers_[table];
    if (std::find(list.begin(), list.end(), observer) == list.end()) {
        list.push_back(observer);
    }
    observedTables_.store(observers_.size(), std::memory_order_relaxed);
}

void SQLDatabase::removeObserver(const std::string& table, SQLTableObserver* observer) {
    std::lock_guard<std::mutex> lock(observersMutex_);
    auto it = observers_.find(table);
    if (it == observers_.end()) {
        return;
    }
    std::vector<SQLTableObserver*>& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), observer), list.end());
    // A table with no observers left must lose its entry, because hasObservers, recordChange and
    // observedTables_ all take the presence of a key to mean that someone is listening.
    if (list.empty()) {
        observers_.erase(it);
    }
    observedTables_.store(observers_.size(), std::memory_order_relaxed);
}

void SQLDatabase::removeAllObservers(const std::string& table) {
    std::lock_guard<std::mutex> lock(observersMutex_);
    observers_.erase(table);
    observedTables_.store(observers_.size(), std::memory_order_relaxed);
}

void SQLDatabase::removeAllObservers() {
    std::lock_guard<std::mutex> lock(observersMutex_);
    observers_.clear();
    observedTables_.store(0, std::memory_order_relaxed);
}

bool SQLDatabase::hasObservers(const std::string& table) const {
    std::lock_guard<std::mutex> lock(observersMutex_);
    return observers_.count(table) != 0;
}

// The lock is released before the calls. Since the list is a copy, an observer removed by an
// earlier one in the same round is still called, so it must stay alive until the round ends.
void SQLDatabase::notifyTableObservers(const std::string& table, int operation) {
    std::vector<SQLTableObserver*> list;
    {
        std::lock_guard<std::mutex> lock(observersMutex_);
        auto it = observers_.find(table);
        if (it == observers_.end()) {
            return;
        }
        // Walking a copy lets an observer add or remove observers during its call.
        list = it->second;
    }
    for (SQLTableObserver* observer : list) {
        switch (operation) {
            case kOperationInsert:
                observer->onSQLTableInsert(table);
                break;
            case kOperationUpdate:
                observer->onSQLTableUpdate(table);
                break;
            case kOperationDelete:
                observer->onSQLTableDelete(table);
                break;
            default:
                return;
        }
    }
}

void SQLDatabase::dispatchPendingChanges() {
    if (pendingThreads_.load(std::memory_order_relaxed) == 0) {
        return;
    }
    std::vector<std::pair<std::string, int>> changes;
    {
        std::lock_guard<std::mutex> lock(pendingMutex_);
        auto it = pending_.find(std::this_thread::get_id());
        if (it == pending_.end()) {
            return;
        }
        // The list is taken out and its entry erased before any observer runs. An observer that
        // changes rows therefore starts a fresh list, and a nested dispatch delivers just those
        // changes rather than repeating this batch.
        changes.swap(it->second);
        pending_.erase(it);
        pendingThreads_.store(pending_.size(), std::memory_order_relaxed);
    }
    for (const auto& change : changes) {
        notifyTableObservers(change.first, change.second);
    }
}

bool SQLDatabase::hasPendingChanges() {
    if (pendingThreads_.load(std::memory_order_relaxed) == 0) {
        return false;
    }
    std::lock_guard<std::mutex> lock(pendingMutex_);
    // An entry is created together with its first change and erased when dispatched, so its
    // presence alone means there is work.
    return pending_.count(std::this_thread::get_id()) != 0;
}

void SQLDatabase::recordChanges(const std::string& table, int operation, int rows) {
    // With rows = 3 the observers later get three separate calls; zero or a negative count records
    // nothing.
    for (int i = 0; i < rows; ++i) {
        recordChange(table.c_str(), operation);
    }
}

void SQLDatabase::updateHook(void* cell, int operation, const char* /*database*/, const char* table,
                             long long /*rowId*/) {
    auto* owner = static_cast<Cell*>(cell);
    if (owner != nullptr && owner->database != nullptr) {
        owner->database->recordChange(table, operation);
    }
}

// Runs inside SQLite's hook, so it only filters and stores. The observers lock is released before
// the pending lock is taken; the two are never held together, which rules out a deadlock between
// them.
void SQLDatabase::recordChange(const char* table, int operation) {
    if (observedTables_.load(std::memory_order_relaxed) == 0) {
        return;
    }
    const char* name = table != nullptr ? table : "";
    {
        std::lock_guard<std::mutex> lock(observersMutex_);
        if (observers_.find(name) == observers_.end()) {
            return;
        }
    }
    std::lock_guard<std::mutex> lock(pendingMutex_);
    pending_[std::this_thread::get_id()].emplace_back(name, operation);
    pendingThreads_.store(pending_.size(), std::memory_order_relaxed);
}

// The caller owns the result until it passes it to releaseStatement with the same SQL text, which
// is the cache key.
sqlite3_stmt* SQLDatabase::acquireStatement(const std::string& sql) {
    if (connection_ == nullptr) {
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(cacheMutex_);
        auto it = cachedStatements_.find(sql);
        if (it != cachedStatements_.end()) {
            sqlite3_stmt* statement = it->second;
            // Taking the entry out gives the statement a single user; a second acquire of the same
            // SQL meanwhile prepares another copy.
            cachedStatements_.erase(it);
            return statement;
        }
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return statement;
}

void SQLDatabase::releaseStatement(const std::string& sql, sqlite3_stmt* statement) {
    if (statement == nullptr) {
        return;
    }
    // The reset ends the statement's hold on its read transaction, and clearing the bindings keeps
    // old parameters from leaking into the next use.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    {
        std::lock_guard<std::mutex> lock(cacheMutex_);
        // One idle copy is kept per SQL text and nothing is evicted. If two copies were out, the
        // first one returned is cached and the second is finalized; with 64 texts idle, a new one
        // is finalized too.
        if (connection_ != nullptr && cachedStatements_.size() < kMaxCachedStatements &&
            cachedStatements_.count(sql) == 0) {
            cachedStatements_.emplace(sql, statement);
            return;
        }
    }
    sqlite3_finalize(statement);
}

void SQLDatabase::finalizeCachedStatements() {
    std::lock_guard<std::mutex> lock(cacheMutex_);
    for (auto& entry : cachedStatements_) {
        sqlite3_finalize(entry.second);
    }
    cachedStatements_.clear();
}

int SQLDatabase::keepStatement(const std::string& sql, sqlite3_stmt** kept) {
    if (connection_ == nullptr) {
        return -1;
    }
    {
        std::lock_guard<std::mutex> lock(keptMutex_);
        // Discarded slots still count towards this limit, since they stay in the vector.
        if (kept_.size() >= kMaxKeptStatements) {
            return -1;
        }
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection_, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) !=
            SQLITE_OK ||
        statement == nullptr) {
        sqlite3_finalize(statement);
        return -1;
    }
    std::lock_guard<std::mutex> lock(keptMutex_);
    kept_.push_back(statement);
    *kept = statement;
    // The slot is the index just filled: the first statement kept on a connection gets 0, the next
    // 1.
    return static_cast<int>(kept_.size()) - 1;
}

void SQLDatabase::discardKeptStatement(int slot) {
    std::lock_guard<std::mutex> lock(keptMutex_);
    if (slot < 0 || static_cast<size_t>(slot) >= kept_.size()) {
        return;
    }
    // Finalizing null does nothing, so discarding the same slot twice is harmless.
    sqlite3_finalize(kept_[static_cast<size_t>(slot)]);
    // The slot stays taken, empty, so that the other slots keep their numbers.
    kept_[static_cast<size_t>(slot)] = nullptr;
}

void SQLDatabase::finalizeKeptStatements() {
    std::lock_guard<std::mutex> lock(keptMutex_);
    for (sqlite3_stmt* statement : kept_) {
        sqlite3_finalize(statement);
    }
    kept_.clear();
    // Slot numbers start again at 0 on the next connection, so a caller must compare the
    // generation to tell a stale slot 0 from a new one.
    keptGeneration_.fetch_add(1, std::memory_order_acq_rel);
}
