/*
 * Names the inventory table and describes its four columns, a text column for the item and integer
 * columns for the rest, then copies them into fields_.
 */
#include "storage/InventoryItemsTable.h"

#include "storage/Constants.h"

InventoryItemsTable::InventoryItemsTable(SQLDatabase* database)
    : SQLTable(database, Constants::kInventoryItemsDBTableName),
      idField("id", kSQLFieldTypeInteger, true, false),
      itemField("item", kSQLFieldTypeText, false, false),
      quantityField("quantity", kSQLFieldTypeInteger, false, false),
      dateAddedField("dateAdded", kSQLFieldTypeInteger, false, false) {
    fields_ = {idField, itemField, quantityField, dateAddedField};
}
