#pragma once

#include <sqlite3.h>

#include <unistd.h>
#include <atomic>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

// A fresh directory per test, removed afterwards; path ends with '/'.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = ::testing::TempDir() + "tarvelo_storage_XXXXXX";
        char* made = mkdtemp(&pattern[0]);
        path_ = made != nullptr ? std::string(made) + "/" : std::string();
    }
    ~ScratchDir() {
        if (!path_.empty()) {
            std::string command = "rm -rf '" + path_ + "'";
            (void)std::system(command.c_str());
        }
    }
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

// The DDL of a table as SQLite keeps it, "" when there is no such table.
inline std::string storedDDL(sqlite3* connection, const std::string& table) {
    sqlite3_stmt* statement = nullptr;
    std::string sql;
    if (sqlite3_prepare_v2(connection, "select sql from sqlite_master where type = 'table' and name = ?", -1,
                           &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr) {
            sql = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
    }
    sqlite3_finalize(statement);
    return sql;
}

// Runs raw SQL on a connection; true when it succeeds.
inline bool rawExec(sqlite3* connection, const std::string& sql) {
    return sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// What SQLite keeps in sqlite_master for a statement that starts with "create table ".
inline std::string asStoredDDL(const std::string& createStatement) {
    return "CREATE TABLE " + createStatement.substr(std::string("create table ").size());
}

#include "engine/Files.h"

// A scratch directory that is also the engine's writable directory for the test.
class WritableScratch : public ScratchDir {
public:
    WritableScratch() { eng::Files::instance()->setWritableDir(path()); }
};
