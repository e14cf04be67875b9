/*
 * Declares the catalogue table with one named member per column, by which a DAO addresses a value
 * in a row, while fields() offers the same columns as one list.
 */
#pragma once

#include <vector>

#include "storage/SQLTable.h"

// The exclusive-items catalogue, in the app database.
class CatalogItemsTable : public SQLTable {
public:
    explicit CatalogItemsTable(SQLDatabase* database);

    const std::vector<SQLField>& fields() const override { return fields_; }

    const SQLField idField;
    const SQLField itemIdField;
    const SQLField nameField;
    const SQLField priceField;
    const SQLField attributesField;
    const SQLField inventoryTypeField;
    const SQLField imageURLField;
    const SQLField quantityField;

private:
    // Holds copies of the column members, filled in the constructor body once those members exist.
    std::vector<SQLField> fields_;
};
