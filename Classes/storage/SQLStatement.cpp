/*
 * Borrows a statement under its SQL text and hands it back under that same text. A step that ends
 * in neither a row nor done is also reported to the database.
 */
#include "storage/SQLStatement.h"

SQLStatement::SQLStatement(SQLDatabase* database, const std::string& sql) : database_(database), sql_(sql) {
    if (database_ != nullptr) {
        statement_ = database_->acquireStatement(sql_);
    }
}

SQLStatement::~SQLStatement() {
    if (database_ == nullptr) {
        return;
    }
    database_->releaseStatement(sql_, statement_);
    database_->dispatchPendingChanges();
}

int SQLStatement::step() {
    if (statement_ == nullptr) {
        return SQLITE_MISUSE;
    }
    const int rc = sqlite3_step(statement_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        database_->noteResult(rc);
    }
    return rc;
}
