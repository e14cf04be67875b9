#pragma once

#include <memory>
#include <string>
#include <vector>

#include "storage/SQLDatabase.h"
#include "storage/SQLField.h"
#include "storage/SQLValueSet.h"

// A handle on one row of a table, found by a text key. It keeps the table (and an own database)
// alive, so a handle stays usable after the DAO that made it is gone.
template <class TableT>
class AbstractDAO {
public:
    AbstractDAO() = default;
    AbstractDAO(std::shared_ptr<TableT> table, std::shared_ptr<SQLDatabase> ownDatabase,
                const SQLField& keyField, const std::string& key)
        : ownDatabase_(std::move(ownDatabase)), table_(std::move(table)), keyField_(keyField), key_(key) {}
    virtual ~AbstractDAO() = default;

    bool isValid() const { return table_ != nullptr && !key_.empty(); }
    const std::string& getKey() const { return key_; }

protected:
    SQLValueSet keySet() const {
        SQLValueSet keys;
        keys[keyField_] = key_;
        return keys;
    }
    // The row of the key; false when the handle is invalid or there is no row.
    bool readRow(SQLValueSet& row) const {
        if (!isValid()) {
            return false;
        }
        std::vector<SQLValueSet> rows;
        if (!table_->select(true, keySet(), rows) || rows.empty()) {
            return false;
        }
        row = rows.front();
        return true;
    }
    // Updates one column of the key's row; false when the handle is invalid or there is no row.
    bool writeColumn(const SQLValue& value) const {
        SQLValueSet row;
        if (!readRow(row)) {
            return false;
        }
        SQLValueSet values;
        values[value.field()] = value;
        return table_->update(keySet(), values);
    }

    std::shared_ptr<SQLDatabase> ownDatabase_;
    std::shared_ptr<TableT> table_;
    SQLField keyField_;
    std::string key_;
};
