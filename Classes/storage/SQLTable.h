#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "storage/SQLDatabase.h"
#include "storage/SQLField.h"
#include "storage/SQLQuery.h"
#include "storage/SQLValue.h"
#include "storage/SQLValueSet.h"

struct sqlite3_stmt;
class SQLTableObserver;

// Base of every table class: a concrete table declares its fields in order, and this class derives
// all of its SQL from that declaration. Every statement that carries values binds them.
class SQLTable {
public:
    // Results of checkField.
    static constexpr int kFieldCheckFailed = 0;
    static constexpr int kFieldMatches = 1;
    static constexpr int kFieldMissing = 2;
    static constexpr int kFieldDiffers = 3;

    enum class SchemaState { kMatches, kDiffers, kCheckFailed };

    SQLTable(SQLDatabase* database, const std::string& name);
    virtual ~SQLTable() = default;
    SQLTable(const SQLTable&) = delete;
    SQLTable& operator=(const SQLTable&) = delete;

    const std::string& getName() const { return name_; }
    SQLDatabase* database() const { return database_; }
    virtual const std::vector<SQLField>& fields() const = 0;
    // Tables that hold the user's own data or money are migrated, never dropped, when their
    // schema changes; cache tables are dropped and created anew.
    virtual bool keepsUserData() const { return false; }

    bool exists();
    bool create();
    bool drop();
    bool purge();
    // The DDL `create` runs.
    std::string createStatement() const;
    // The SQL `select` runs for these columns and where values.
    std::string selectStatement(bool distinct, const std::vector<SQLField>& columns,
                                SQLValueSet::Values where) const;

    // kFieldMatches, kFieldMissing, kFieldDiffers, or kFieldCheckFailed when SQLite could not
    // answer (so that no decision is taken on an error).
    int checkField(const SQLField& field);
    bool checkSchema();
    SchemaState checkSchemaState();
    void fixSchema();
    // Rebuilds the table with the declared schema keeping the rows: in one transaction the old table
    // is moved aside, the declared one created, the common columns copied and the old one dropped.
    // Rolls back and leaves the table as it was on any failure.
    bool migrateSchema();

    bool insert(bool replace, const SQLValueSet& values, long long& rowId);
    bool insert(bool replace, const SQLValueSet& values);
    bool remove(const SQLValueSet& values);
    bool remove(const SQLValue& value);
    bool update(const SQLValueSet& keys, const SQLValueSet& values);
    bool select(bool distinct, const std::vector<SQLField>& fields, const SQLValueSet& where,
                std::vector<SQLValueSet>& rows);
    bool select(bool distinct, const SQLValueSet& where, std::vector<SQLValueSet>& rows);
    bool select(bool distinct, std::vector<SQLValueSet>& rows);
    bool execute(const SQLQuery& query, const std::vector<SQLField>& fields, std::vector<SQLValueSet>& rows);
    bool execute(const SQLQuery& query, std::vector<SQLValueSet>& rows);
    bool execute(const SQLQuery& query);
    // Number of rows, -1 on failure.
    long long count();

    void addObserver(SQLTableObserver* observer);
    void removeObserver(SQLTableObserver* observer);

    static void retrieveRow(sqlite3_stmt* statement, const std::vector<SQLField>& fields,
                            std::vector<SQLValueSet>& rows);
    static bool bindParameters(const std::vector<SQLValue>& values, sqlite3_stmt* statement,
                               int firstIndex = 1);
    static bool bindParameters(SQLValueSet::Values values, sqlite3_stmt* statement, int firstIndex = 1);

private:
    // An insert statement kept by the database for one replace flag and one list of columns.
    struct KeptInsert {
        bool matches(bool replacing, SQLValueSet::Values values) const;

        bool replace = false;
        std::vector<SQLField> columns;
        // Lent to one caller at a time (the connection may serve two threads); the statement, its
        // slot and its connection's generation change only while lent.
        std::atomic<bool> lent{false};
        sqlite3_stmt* statement = nullptr;
        int slot = -1;
        unsigned generation = 0;
    };

    bool run(const std::string& sql, SQLValueSet::Values values);
    std::vector<std::string> existingColumns();
    std::string insertStatement(bool replace, SQLValueSet::Values values) const;
    // The kept statement of this insert, prepared on first use and now lent to the caller; null
    // when it is lent to another thread or none can be kept.
    KeptInsert* lendKeptInsert(bool replace, SQLValueSet::Values values, unsigned generation);
    void returnKeptInsert(KeptInsert* kept, bool clearBindings);
    // Drops a lent statement that no longer fits the table's schema and returns the entry.
    void forgetKeptInsert(KeptInsert* kept);
    // One run of an insert through its kept statement; false in `ran` when it could not run there
    // (the statement is lent, or the table's schema changed under it).
    bool insertKept(bool replace, SQLValueSet::Values values, long long& rowId, bool& ran);

    SQLDatabase* database_;
    std::string name_;

    // The connection may be used from two threads: the list grows under the lock, and the entry
    // used last is found without it.
    std::mutex keptInsertsMutex_;
    std::vector<std::unique_ptr<KeptInsert>> keptInserts_;
    std::atomic<KeptInsert*> lastKeptInsert_{nullptr};
};
