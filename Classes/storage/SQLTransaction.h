#pragma once

#include <string>

class SQLDatabase;

// A savepoint on a connection: rolled back on destruction unless committed. Savepoints nest, so
// this works both alone and inside a transaction the caller already opened.
class SQLTransaction {
public:
    SQLTransaction(SQLDatabase* database, const std::string& name);
    ~SQLTransaction();
    SQLTransaction(const SQLTransaction&) = delete;
    SQLTransaction& operator=(const SQLTransaction&) = delete;

    bool isActive() const { return active_; }
    bool commit();
    void rollback();

private:
    SQLDatabase* database_;
    std::string name_;
    bool active_ = false;
};
