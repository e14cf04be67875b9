#pragma once

#include <sqlite3.h>

#include <string>

#include "storage/SQLDatabase.h"

// A prepared statement borrowed from the database for one run. Going out of scope returns it to
// the database (reset, bindings cleared) and then dispatches the changes the run recorded.
class SQLStatement {
public:
    SQLStatement(SQLDatabase* database, const std::string& sql);
    ~SQLStatement();
    SQLStatement(const SQLStatement&) = delete;
    SQLStatement& operator=(const SQLStatement&) = delete;

    bool isValid() const { return statement_ != nullptr; }
    sqlite3_stmt* get() const { return statement_; }
    // sqlite3_step's result code.
    int step();
    // Steps through every row, handing each to `onRow`; true when stepping ended with "done".
    template <typename OnRow>
    bool stepAll(OnRow onRow);

private:
    SQLDatabase* database_;
    std::string sql_;
    sqlite3_stmt* statement_ = nullptr;
};

template <typename OnRow>
bool SQLStatement::stepAll(OnRow onRow) {
    if (statement_ == nullptr) {
        return false;
    }
    for (;;) {
        int rc = step();
        if (rc == SQLITE_ROW) {
            onRow(statement_);
        } else {
            return rc == SQLITE_DONE;
        }
    }
}
