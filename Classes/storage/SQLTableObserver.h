#pragma once

#include <string>

// Told about every row inserted, updated or deleted in a table through one connection.
class SQLTableObserver {
public:
    virtual ~SQLTableObserver() = default;
    virtual void onSQLTableInsert(const std::string& table) = 0;
    virtual void onSQLTableUpdate(const std::string& table) = 0;
    virtual void onSQLTableDelete(const std::string& table) = 0;
};
