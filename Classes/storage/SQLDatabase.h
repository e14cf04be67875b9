#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "storage/SQLTableObserver.h"

struct sqlite3;
struct sqlite3_stmt;

// One database file and its connection, with the registry of table observers.
//
// SQLite forbids running SQL from inside its update hook, so the hook only records which table
// changed and how; the statement runners dispatch the recorded changes to the observers right
// after the step returns, on the thread that stepped, once per changed row and in order.
class SQLDatabase {
public:
    // SQLite's operation codes as the update hook reports them.
    static constexpr int kOperationDelete = 9;
    static constexpr int kOperationInsert = 18;
    static constexpr int kOperationUpdate = 23;
    // How long a statement waits for a lock held by another connection to the same file.
    static constexpr int kBusyTimeoutMilliseconds = 5000;

    explicit SQLDatabase(const std::string& filename);
    ~SQLDatabase();
    SQLDatabase(const SQLDatabase&) = delete;
    SQLDatabase& operator=(const SQLDatabase&) = delete;

    bool open();
    bool close();
    bool isOpen() const { return connection_ != nullptr; }
    sqlite3* connection() const { return connection_; }
    const std::string& getFilename() const { return filename_; }

    bool vacuum();
    // Runs one statement that returns no rows (transaction control, DDL); true when it completes.
    bool executeStatement(const std::string& sql);

    void addObserver(const std::string& table, SQLTableObserver* observer);
    void removeObserver(const std::string& table, SQLTableObserver* observer);
    void removeAllObservers(const std::string& table);
    void removeAllObservers();
    bool hasObservers(const std::string& table) const;
    void notifyTableObservers(const std::string& table, int operation);

    // Hands the changes recorded on the calling thread to the observers.
    void dispatchPendingChanges();
    bool hasPendingChanges();
    // Records `rows` changes of one kind for the calling thread, as the update hook would have.
    void recordChanges(const std::string& table, int operation, int rows);

    // A statement's result: one that says the file is damaged marks it for repair at its next opening.
    void noteResult(int sqliteResult);

    // A prepared statement for `sql`, reused from the cache when one is idle; null on failure.
    sqlite3_stmt* acquireStatement(const std::string& sql);
    // Resets the statement, clears its bindings and keeps it for the next acquire of `sql`.
    void releaseStatement(const std::string& sql, sqlite3_stmt* statement);

    // Statements prepared once and kept until the connection closes, for SQL a caller runs over
    // and over (a table's insert); the caller lends each to one user at a time. The slot (and the
    // statement in `statement`), or -1 when the SQL does not prepare or too many are kept.
    int keepStatement(const std::string& sql, sqlite3_stmt** statement);
    // Finalizes a kept statement that no longer fits its table (the schema changed under it).
    void discardKeptStatement(int slot);
    // Changes at every close, so that statements kept for one connection are never used on the
    // next one.
    unsigned keptGeneration() const { return keptGeneration_.load(std::memory_order_acquire); }

private:
    struct Cell {
        SQLDatabase* database;
    };
    static constexpr size_t kMaxCachedStatements = 64;
    static constexpr size_t kMaxKeptStatements = 256;

    static void updateHook(void* cell, int operation, const char* database, const char* table,
                           long long rowId);
    void recordChange(const char* table, int operation);
    void finalizeCachedStatements();
    bool isRealFile() const;
    void finalizeKeptStatements();

    std::string filename_;
    sqlite3* connection_ = nullptr;
    std::unique_ptr<Cell> cell_;

    mutable std::mutex observersMutex_;
    std::map<std::string, std::vector<SQLTableObserver*>, std::less<>> observers_;
    // observers_.size(), read without the lock by the update hook: with no observer at all, a
    // changed row costs the hook nothing.
    std::atomic<size_t> observedTables_{0};

    std::mutex pendingMutex_;
    std::map<std::thread::id, std::vector<std::pair<std::string, int>>> pending_;
    // pending_.size(), read without the lock after every statement. A thread that recorded a
    // change wrote it itself, so it always sees a count above 0 when it has something to dispatch.
    std::atomic<size_t> pendingThreads_{0};

    std::mutex cacheMutex_;
    std::unordered_map<std::string, sqlite3_stmt*> cachedStatements_;

    std::mutex keptMutex_;
    std::vector<sqlite3_stmt*> kept_;
    std::atomic<unsigned> keptGeneration_{0};
};
