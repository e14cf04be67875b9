/*
 * Defines the columns of the catalogue table. The column members are built first and then copied
 * into fields_, whose order is the one fields() hands out; a new column needs both its member and
 * its place in that list.
 */
#include "storage/CatalogItemsTable.h"

#include "storage/Constants.h"

CatalogItemsTable::CatalogItemsTable(SQLDatabase* database)
    : SQLTable(database, Constants::kCatalogDBTableName),
      idField("id", kSQLFieldTypeInteger, true, false),
      itemIdField("itemId", kSQLFieldTypeInteger, false, false),
      nameField("name", kSQLFieldTypeText, false, false),
      priceField("price", kSQLFieldTypeInteger, false, false),
      attributesField("attributes", kSQLFieldTypeText, false, false),
      inventoryTypeField("inventoryType", kSQLFieldTypeText, false, false),
      imageURLField("imageURL", kSQLFieldTypeText, false, false),
      quantityField("quantity", kSQLFieldTypeInteger, false, false) {
    fields_ = {idField,         itemIdField,        nameField,     priceField,
               attributesField, inventoryTypeField, imageURLField, quantityField};
}
