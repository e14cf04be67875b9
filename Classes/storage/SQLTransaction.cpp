/*
 * Opens a named savepoint and ends it once, by commit or rollback. `active_` turns later calls
 * into no-ops, so the destructor can roll back unconditionally.
 */
#include "storage/SQLTransaction.h"

#include "storage/SQLDatabase.h"

SQLTransaction::SQLTransaction(SQLDatabase* database, const std::string& name)
    : database_(database), name_(name) {
    active_ = database_ != nullptr && database_->executeStatement("savepoint " + name_);
}

SQLTransaction::~SQLTransaction() {
    rollback();
}

bool SQLTransaction::commit() {
    if (!active_) {
        return false;
    }
    if (!database_->executeStatement("release " + name_)) {
        rollback();
        return false;
    }
    active_ = false;
    return true;
}

void SQLTransaction::rollback() {
    if (!active_) {
        return;
    }
    database_->executeStatement("rollback to " + name_);
    // Rolling back undoes the work but leaves the savepoint open; the release closes it.
    database_->executeStatement("release " + name_);
    active_ = false;
}
