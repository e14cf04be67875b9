/*
 * Builds the SQL for one table from its declared fields, runs it with bound values and reads
 * result rows into value sets. A value set is first turned into one sorted list; that list gives
 * both the placeholders and the bindings, so the two agree by position. Inserts first try a
 * statement kept per replace flag and column list, lent to one thread at a time, and fall back to
 * a scoped SQLStatement when it cannot be used. The schema methods compare the declared fields
 * with the live table, then add missing columns or rebuild the table inside a savepoint.
 */
#include "storage/SQLTable.h"

#include <sqlite3.h>

#include <strings.h>
#include <algorithm>
#include <cstring>

#include "storage/SQLRowLayout.h"
#include "storage/SQLStatement.h"
#include "storage/SQLTransaction.h"

namespace {

// Two values for fields a and b, with " = ?" and " and ", give "a = ? and b = ?". Placeholders
// follow the order of `values`, so the same list must be bound afterwards.
std::string joinedConditions(SQLValueSet::Values values, const char* assign, const char* glue) {
    std::string text;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            text += glue;
        }
        text += values[i].field().getName();
        text += assign;
    }
    return text;
}

// Type names are compared without regard to case, as SQLite treats them. A column declared without
// a type comes back as null and matches nothing.
bool sameWord(const char* a, const std::string& b) {
    return a != nullptr && strcasecmp(a, b.c_str()) == 0;
}

}  // namespace

SQLTable::SQLTable(SQLDatabase* database, const std::string& name) : database_(database), name_(name) {}

bool SQLTable::exists() {
    // The count yields one row even when no such table exists, so getting a row is not enough and
    // its value must be above 0.
    SQLStatement statement(
        database_, "select count(*) from sqlite_master where type = 'table' and name = '" + name_ + "'");
    return statement.isValid() && statement.step() == SQLITE_ROW &&
           sqlite3_column_int64(statement.get(), 0) > 0;
}

// For a table t with fields a and b this gives "create table t (a <definition>, b <definition>)",
// the columns in declared order.
std::string SQLTable::createStatement() const {
    std::string sql = "create table " + name_ + " (";
    const std::vector<SQLField>& declared = fields();
    for (size_t i = 0; i < declared.size(); ++i) {
        if (i > 0) {
            sql += ", ";
        }
        sql += declared[i].getName() + " " + declared[i].columnDefinition();
    }
    return sql + ")";
}

bool SQLTable::create() {
    return run(createStatement(), {});
}

bool SQLTable::drop() {
    return run("drop table " + name_, {});
}

bool SQLTable::purge() {
    SQLStatement statement(database_, "delete from " + name_);
    if (!statement.isValid()) {
        return false;
    }
    if (statement.step() != SQLITE_DONE) {
        return false;
    }
    // SQLite empties a table without a where clause in one go and skips the update hook for it;
    // observers still hear of every deleted row.
    if (!database_->hasPendingChanges()) {
        // sqlite3_changes still holds this delete's row count here. The record has to be made
        // while `statement` is in scope, because its destructor dispatches the pending changes.
        database_->recordChanges(name_, SQLDatabase::kOperationDelete,
                                 sqlite3_changes(database_->connection()));
    }
    return true;
}

int SQLTable::checkField(const SQLField& field) {
    if (database_ == nullptr || !database_->isOpen()) {
        return kFieldCheckFailed;
    }
    const char* declaredType = nullptr;
    const char* collation = nullptr;
    int notNull = 0;
    int primaryKey = 0;
    int autoIncrement = 0;
    int rc =
        sqlite3_table_column_metadata(database_->connection(), "main", name_.c_str(), field.getNameChar(),
                                      &declaredType, &collation, &notNull, &primaryKey, &autoIncrement);
    if (rc != SQLITE_OK) {
        const char* message = sqlite3_errmsg(database_->connection());
        // SQLite answers with the general SQLITE_ERROR here, so only the message tells a missing
        // column from other errors. An absent table gives the same message, so its fields read as
        // missing too.
        bool missing =
            rc == SQLITE_ERROR && message != nullptr &&
            std::strncmp(message, "no such table column", std::strlen("no such table column")) == 0;
        return missing ? kFieldMissing : kFieldCheckFailed;
    }
    // SQLite reports the flags as integers, so they are reduced to booleans before comparing. The
    // collation takes no part in the match.
    bool matches = sameWord(declaredType, field.sqlType()) && (notNull != 0) == field.hasNotNull() &&
                   (primaryKey != 0) == field.isPrimaryKey() &&
                   (autoIncrement != 0) == field.hasAutoIncrement();
    return matches ? kFieldMatches : kFieldDiffers;
}

// A difference is only remembered, because a later field may still fail its check and that
// outranks it: differs, then failed, gives kCheckFailed. Only declared fields are visited, so an
// extra column in the table does not count as a difference.
SQLTable::SchemaState SQLTable::checkSchemaState() {
    SchemaState state = SchemaState::kMatches;
    for (const SQLField& field : fields()) {
        int result = checkField(field);
        if (result == kFieldCheckFailed) {
            return SchemaState::kCheckFailed;
        }
        if (result != kFieldMatches) {
            state = SchemaState::kDiffers;
        }
    }
    return state;
}

bool SQLTable::checkSchema() {
    return checkSchemaState() == SchemaState::kMatches;
}

void SQLTable::fixSchema() {
    for (const SQLField& field : fields()) {
        // Columns that exist but differ are left alone, since "add column" cannot alter them;
        // migrateSchema is the way to change those.
        if (checkField(field) == kFieldMissing) {
            run("alter table " + name_ + " add column " + field.getName() + " " + field.columnDefinition(),
                {});
        }
    }
}

// Column 1 of a table_info row is the column's name. An unknown table gives no rows rather than an
// error, so an empty result stands for both a missing table and a failed read.
std::vector<std::string> SQLTable::existingColumns() {
    std::vector<std::string> columns;
    SQLStatement statement(database_, "pragma table_info(" + name_ + ")");
    bool done = statement.stepAll([&columns](sqlite3_stmt* row) {
        const unsigned char* name = sqlite3_column_text(row, 1);
        if (name != nullptr) {
            columns.emplace_back(reinterpret_cast<const char*>(name));
        }
    });
    // A partial list must not get out: migrateSchema would take the unread columns for absent ones
    // and drop their data with the old table.
    if (!done) {
        columns.clear();
    }
    return columns;
}

bool SQLTable::migrateSchema() {
    if (database_ == nullptr || !database_->isOpen()) {
        return false;
    }
    std::vector<std::string> existing = existingColumns();
    if (existing.empty()) {
        return false;
    }
    // Columns found on both sides, in declared order. With a, b, c declared and a, c, d existing
    // this becomes "a, c": b gets its default or NULL in the copied rows, and d goes away with the
    // old table.
    std::string common;
    for (const SQLField& field : fields()) {
        if (std::find(existing.begin(), existing.end(), field.getName()) != existing.end()) {
            common += (common.empty() ? "" : ", ") + field.getName();
        }
    }
    // Moving the old table aside (rather than renaming a new one into place) keeps the declared
    // DDL text in sqlite_master exactly as `create` writes it.
    const std::string aside = name_ + "__migrating";
    // Each early return below leaves through this object's destructor, which rolls back the
    // rename, the new table and the copied rows together.
    SQLTransaction transaction(database_, "migrate_" + name_);
    if (!transaction.isActive()) {
        return false;
    }
    // The rename comes first because `create` needs the name to be free.
    if (!run("alter table " + name_ + " rename to " + aside, {}) || !create()) {
        return false;
    }
    // Naming the columns on both sides makes the copy independent of their order in the two
    // tables. With none in common there is no valid insert to run, so the step is skipped.
    if (!common.empty() &&
        !run("insert into " + name_ + " (" + common + ") select " + common + " from " + aside, {})) {
        return false;
    }
    if (!run("drop table " + aside, {})) {
        return false;
    }
    return transaction.commit();
}

// Any rows the statement yields are stepped over and discarded. `values` must stay alive until
// this returns, since text and blobs are bound without a copy.
bool SQLTable::run(const std::string& sql, SQLValueSet::Values values) {
    SQLStatement statement(database_, sql);
    if (!statement.isValid() || !bindParameters(values, statement.get())) {
        return false;
    }
    return statement.stepAll([](sqlite3_stmt*) {});
}

// Fields a and b without replace give "insert into t (a, b) values (?, ?)". The text depends only
// on the flag and the column names, which is why one prepared statement can serve many rows.
std::string SQLTable::insertStatement(bool replace, SQLValueSet::Values all) const {
    std::string sql = std::string(replace ? "replace" : "insert") + " into " + name_ + " (";
    std::string marks;
    for (size_t i = 0; i < all.size(); ++i) {
        if (i > 0) {
            sql += ", ";
            marks += ", ";
        }
        sql += all[i].field().getName();
        marks += "?";
    }
    return sql + ") values (" + marks + ")";
}

// Order counts as well as names, because the placeholders are positional: a kept (a, b) does not
// serve (b, a). The values themselves play no part.
bool SQLTable::KeptInsert::matches(bool replacing, SQLValueSet::Values values) const {
    if (replace != replacing || columns.size() != values.size()) {
        return false;
    }
    for (size_t i = 0; i < values.size(); ++i) {
        if (!columns[i].hasSameName(values[i].field())) {
            return false;
        }
    }
    return true;
}

SQLTable::KeptInsert* SQLTable::lendKeptInsert(bool replace, SQLValueSet::Values values,
                                               unsigned generation) {
    // A table mostly runs one insert over and over: the last one used is found without the lock.
    // Entries are never removed before the table goes and their column lists never change, so
    // reading one found here is safe.
    KeptInsert* kept = lastKeptInsert_.load(std::memory_order_acquire);
    if (kept == nullptr || !kept->matches(replace, values)) {
        std::lock_guard<std::mutex> lock(keptInsertsMutex_);
        // Search and insertion share one hold of the lock, so two threads arriving with the same
        // new column list cannot both add an entry for it.
        kept = nullptr;
        for (const std::unique_ptr<KeptInsert>& entry : keptInserts_) {
            if (entry->matches(replace, values)) {
                kept = entry.get();
                break;
            }
        }
        if (kept == nullptr) {
            std::unique_ptr<KeptInsert> entry(new KeptInsert());
            entry->replace = replace;
            entry->columns.reserve(values.size());
            for (const SQLValue& value : values) {
                entry->columns.push_back(value.field());
            }
            // The list holds pointers to entries, so its growth never moves an entry and this raw
            // pointer stays good after the move.
            kept = entry.get();
            keptInserts_.push_back(std::move(entry));
        }
        // Pairs with the acquire load above: a thread that finds the entry without the lock also
        // sees its finished column list.
        lastKeptInsert_.store(kept, std::memory_order_release);
    }
    // `idle` is the expected old value. Only one thread can turn `lent` from false to true, and
    // the acquire order lets it see the statement, slot and generation left by the previous
    // holder.
    bool idle = false;
    if (!kept->lent.compare_exchange_strong(idle, true, std::memory_order_acquire)) {
        // Another thread runs this insert right now.
        return nullptr;
    }
    if (kept->statement == nullptr || kept->generation != generation) {
        // First use, a statement dropped for a changed schema, or one of a connection closed since
        // (whose statements went with it): prepared again, once, by the caller that holds it.
        sqlite3_stmt* statement = nullptr;
        int slot = database_->keepStatement(insertStatement(replace, values), &statement);
        if (slot < 0) {
            // With no statement the entry stays in the list, free and empty, so a later insert
            // tries to prepare it again while this one takes the fallback.
            kept->statement = nullptr;
            kept->lent.store(false, std::memory_order_release);
            return nullptr;
        }
        kept->statement = statement;
        kept->slot = slot;
        kept->generation = generation;
    }
    return kept;
}

// Resetting ends the run but keeps the bindings, hence the separate clear. Giving up `lent` must
// come last: from then on another thread may be using the statement.
void SQLTable::returnKeptInsert(KeptInsert* kept, bool clearBindings) {
    sqlite3_reset(kept->statement);
    if (clearBindings) {
        sqlite3_clear_bindings(kept->statement);
    }
    kept->lent.store(false, std::memory_order_release);
}

// The entry itself stays in the list, since other threads may hold a pointer to it. Its null
// statement makes the next lendKeptInsert prepare a fresh one.
void SQLTable::forgetKeptInsert(KeptInsert* kept) {
    sqlite3_reset(kept->statement);
    database_->discardKeptStatement(kept->slot);
    kept->statement = nullptr;
    kept->slot = -1;
    kept->lent.store(false, std::memory_order_release);
}

// `ran` tells the caller whether the result is final. When it stays false nothing was inserted,
// and the caller may run the same insert another way without writing the row twice.
bool SQLTable::insertKept(bool replace, SQLValueSet::Values values, long long& rowId, bool& ran) {
    ran = false;
    KeptInsert* kept = lendKeptInsert(replace, values, database_->keptGeneration());
    if (kept == nullptr) {
        return false;
    }
    sqlite3_stmt* statement = kept->statement;
    // Every value is bound at every run, NULL included, except those of type none: only then can a
    // binding of the previous run be left over.
    const bool clearBindings = std::any_of(values.begin(), values.end(), [](const SQLValue& value) {
        return value.field().getType() == kSQLFieldTypeNone;
    });
    // Binding may have stopped halfway, so the bindings are cleared whatever the types. Marking
    // the run as done keeps the caller from repeating a bind that failed.
    if (!bindParameters(values, statement)) {
        returnKeptInsert(kept, true);
        ran = true;
        return false;
    }
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_ERROR || rc == SQLITE_SCHEMA) {
        // SQLite could not prepare the statement again for a changed schema (a column it names is
        // gone): nothing was written, and a fresh prepare decides the result as it would have
        // without the kept statement.
        forgetKeptInsert(kept);
        return false;
    }
    ran = true;
    bool done = rc == SQLITE_DONE;
    // Read before the reset and before observers run, which may insert rows of their own.
    rowId = done ? sqlite3_last_insert_rowid(database_->connection()) : -1;
    returnKeptInsert(kept, clearBindings);
    // No SQLStatement is involved here, so its destructor's dispatch is done by hand. The
    // statement has been returned by now, so an observer inserting the same columns can borrow it.
    database_->dispatchPendingChanges();
    return done;
}

bool SQLTable::insert(bool replace, const SQLValueSet& values, long long& rowId) {
    if (database_ == nullptr) {
        return false;
    }
    // The insert runs through a statement kept for its column set, bound straight from the
    // values: no SQL text, cache lookup or value copies per row.
    SQLValueSet::Values all = values.sortedValues();
    bool ran = false;
    bool inserted = insertKept(replace, all, rowId, ran);
    if (ran) {
        return inserted;
    }

    // Reached when the kept statement was lent out, could not be prepared or no longer fitted the
    // schema. This one is scoped to the call.
    SQLStatement statement(database_, insertStatement(replace, all));
    if (!statement.isValid() || !bindParameters(all, statement.get())) {
        return false;
    }
    if (statement.step() != SQLITE_DONE) {
        rowId = -1;
        return false;
    }
    // Read while `statement` is still in scope: its destructor runs observers, and an insert of
    // theirs would change the connection's last row id.
    rowId = sqlite3_last_insert_rowid(database_->connection());
    return true;
}

bool SQLTable::insert(bool replace, const SQLValueSet& values) {
    long long rowId = 0;
    return insert(replace, values, rowId);
}

// The conditions are joined with "and", so a row must match all the values. A NULL value matches
// no row, as "= NULL" is never true in SQL. An empty set leaves a bare "where", which SQLite
// rejects; purge is the call that empties a table.
bool SQLTable::remove(const SQLValueSet& values) {
    SQLValueSet::Values all = values.sortedValues();
    return run("delete from " + name_ + " where " + joinedConditions(all, " = ?", " and "), all);
}

bool SQLTable::remove(const SQLValue& value) {
    SQLValueSet values;
    values[value.field()] = value;
    return remove(values);
}

bool SQLTable::update(const SQLValueSet& keys, const SQLValueSet& values) {
    // Without values there is nothing to set, and without keys there is no condition to pick rows
    // by, so both are refused before any SQL is built.
    if (keys.isEmpty() || values.isEmpty()) {
        return false;
    }
    SQLValueSet::Values newValues = values.sortedValues();
    SQLValueSet::Values keyValues = keys.sortedValues();
    std::string sql = "update " + name_ + " set " + joinedConditions(newValues, "= ?", ", ") + " where " +
                      joinedConditions(keyValues, "= ?", " and ");
    SQLStatement statement(database_, sql);
    // New values take the first placeholders and keys the ones after them. Setting a and b by key
    // id gives "set a= ?, b= ? where id= ?": a and b bind at 1 and 2, and the key at 1 + 2 = 3.
    if (!statement.isValid() || !bindParameters(newValues, statement.get()) ||
        !bindParameters(keyValues, statement.get(), 1 + static_cast<int>(newValues.size()))) {
        return false;
    }
    return statement.stepAll([](sqlite3_stmt*) {});
}

std::string SQLTable::selectStatement(bool distinct, const std::vector<SQLField>& columns,
                                      SQLValueSet::Values where) const {
    std::string sql = distinct ? "select distinct " : "select ";
    for (size_t i = 0; i < columns.size(); ++i) {
        if (i > 0) {
            sql += ", ";
        }
        sql += columns[i].getName();
    }
    sql += " from " + name_;
    // An empty condition list drops the clause altogether, so every row is selected.
    if (!where.empty()) {
        sql += " where " + joinedConditions(where, " = ?", " and ");
    }
    return sql;
}

// An empty `selected` stands for all declared fields. Rows are appended, so earlier contents of
// `rows` stay, and when stepping fails midway the rows read until then remain although the result
// is false.
bool SQLTable::select(bool distinct, const std::vector<SQLField>& selected, const SQLValueSet& where,
                      std::vector<SQLValueSet>& rows) {
    const std::vector<SQLField>& columns = selected.empty() ? fields() : selected;
    SQLValueSet::Values whereValues = where.sortedValues();
    SQLStatement statement(database_, selectStatement(distinct, columns, whereValues));
    if (!statement.isValid() || !bindParameters(whereValues, statement.get())) {
        return false;
    }
    // The layout is built once from the same column list as the SQL and reused for each row.
    SQLRowLayout layout(columns);
    return statement.stepAll([&](sqlite3_stmt* row) { rows.push_back(layout.read(row)); });
}

bool SQLTable::select(bool distinct, const SQLValueSet& where, std::vector<SQLValueSet>& rows) {
    return select(distinct, fields(), where, rows);
}

bool SQLTable::select(bool distinct, std::vector<SQLValueSet>& rows) {
    return select(distinct, fields(), SQLValueSet(), rows);
}

// The SQL comes from the query alone; `selected` affects only how the rows are read, so it has to
// suit what the query returns.
bool SQLTable::execute(const SQLQuery& query, const std::vector<SQLField>& selected,
                       std::vector<SQLValueSet>& rows) {
    const std::vector<SQLField>& columns = selected.empty() ? fields() : selected;
    SQLStatement statement(database_, query.asString());
    if (!statement.isValid()) {
        return false;
    }
    SQLRowLayout layout(columns);
    return statement.stepAll([&](sqlite3_stmt* row) { rows.push_back(layout.read(row)); });
}

bool SQLTable::execute(const SQLQuery& query, std::vector<SQLValueSet>& rows) {
    return execute(query, fields(), rows);
}

// Rows are still read in full and then thrown away; only success or failure reaches the caller.
bool SQLTable::execute(const SQLQuery& query) {
    std::vector<SQLValueSet> rows;
    return execute(query, fields(), rows);
}

long long SQLTable::count() {
    SQLStatement statement(database_, "select count(*) from " + name_);
    if (!statement.isValid() || statement.step() != SQLITE_ROW) {
        return -1;
    }
    return sqlite3_column_int64(statement.get(), 0);
}

void SQLTable::addObserver(SQLTableObserver* observer) {
    if (database_ != nullptr) {
        database_->addObserver(name_, observer);
    }
}

void SQLTable::removeObserver(SQLTableObserver* observer) {
    if (database_ != nullptr) {
        database_->removeObserver(name_, observer);
    }
}

// Builds a layout for a single row, where select and execute share one over the whole result. The
// statement must be standing on a row.
void SQLTable::retrieveRow(sqlite3_stmt* statement, const std::vector<SQLField>& fields,
                           std::vector<SQLValueSet>& rows) {
    SQLRowLayout layout(fields);
    rows.push_back(layout.read(statement));
}

bool SQLTable::bindParameters(const std::vector<SQLValue>& values, sqlite3_stmt* statement, int firstIndex) {
    return bindParameters(SQLValueSet::Values(values.data(), values.size()), statement, firstIndex);
}

bool SQLTable::bindParameters(SQLValueSet::Values values, sqlite3_stmt* statement, int firstIndex) {
    for (size_t i = 0; i < values.size(); ++i) {
        const SQLValue& value = values[i];
        // The index follows the position in the list, even past skipped values: of three values
        // with the second of type none, the others bind at 1 and 3. An unbound parameter counts as
        // NULL in SQLite.
        int index = firstIndex + static_cast<int>(i);
        int rc = SQLITE_OK;
        if (value.field().getType() == kSQLFieldTypeNone) {
            continue;
        }
        if (!value.hasData()) {
            rc = sqlite3_bind_null(statement, index);
        } else {
            switch (value.field().getType()) {
                case kSQLFieldTypeText: {
                    const std::string& text = value.getText();
                    // The values outlive the step, so SQLite need not copy the bytes.
                    rc = sqlite3_bind_text(statement, index, text.c_str(), static_cast<int>(text.size()),
                                           SQLITE_STATIC);
                    break;
                }
                case kSQLFieldTypeInteger:
                    rc = sqlite3_bind_int64(statement, index, value.getInt());
                    break;
                case kSQLFieldTypeReal:
                    rc = sqlite3_bind_double(statement, index, value.getFloat());
                    break;
                case kSQLFieldTypeBlob: {
                    const auto* blob = static_cast<const SQLBlob*>(value.getData());
                    // Binding a blob through a null pointer would store NULL, so an empty blob is
                    // bound as a zero-length one to stay distinct from a missing value.
                    rc = blob->getDataLength() > 0 ? sqlite3_bind_blob(statement, index, blob->getData(),
                                                                       blob->getDataLength(), SQLITE_STATIC)
                                                   : sqlite3_bind_zeroblob(statement, index, 0);
                    break;
                }
                default:
                    break;
            }
        }
        if (rc != SQLITE_OK) {
            return false;
        }
    }
    return true;
}
