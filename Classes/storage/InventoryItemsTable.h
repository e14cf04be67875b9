/*
 * Declares the inventory table's columns twice over: as public constants that serve as keys into
 * value sets, and as the list returned by fields().
 */
#pragma once

#include <vector>

#include "storage/SQLTable.h"

// The items the user owns, in the user database.
class InventoryItemsTable : public SQLTable {
public:
    explicit InventoryItemsTable(SQLDatabase* database);

    const std::vector<SQLField>& fields() const override { return fields_; }
    bool keepsUserData() const override { return true; }

    const SQLField idField;
    const SQLField itemField;
    const SQLField quantityField;
    const SQLField dateAddedField;

private:
    std::vector<SQLField> fields_;
};
