#pragma once

#include <iostream>
#include <memory>
#include <string>

#include "storage/DatabaseFiles.h"
#include "storage/SQLDatabase.h"
#include "storage/TableOpener.h"
#include "storage/TablePrinter.h"

// Opens one table on a database that is either its own (a file in the writable directory) or
// shared with other DAOs. An own database is closed when the DAO and every row handle made from
// it are gone; a shared one is left open for its owner.
template <class TableT>
class AbstractTableDAO {
public:
    explicit AbstractTableDAO(const std::string& filename)
        : ownDatabase_(std::make_shared<SQLDatabase>(DatabaseFiles::pathFor(filename))),
          database_(ownDatabase_.get()) {
        setUp();
    }
    explicit AbstractTableDAO(SQLDatabase* database) : database_(database) { setUp(); }
    virtual ~AbstractTableDAO() = default;
    AbstractTableDAO(const AbstractTableDAO&) = delete;
    AbstractTableDAO& operator=(const AbstractTableDAO&) = delete;

    TableT* table() const { return table_.get(); }
    SQLDatabase* database() const { return database_; }

    void printTable() const { printTable(std::cout); }
    void printTable(std::ostream& out) const {
        if (table_) {
            TablePrinter::print(*table_, out);
        }
    }

protected:
    std::shared_ptr<SQLDatabase> ownDatabase_;
    SQLDatabase* database_ = nullptr;
    std::shared_ptr<TableT> table_;

private:
    void setUp() {
        if (database_ == nullptr) {
            return;
        }
        table_ = std::make_shared<TableT>(database_);
        TableOpener::prepare(*table_);
    }
};
