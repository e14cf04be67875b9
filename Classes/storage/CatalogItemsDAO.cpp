/*
 * Writes catalogue items to their table and reads them back. An item is turned into a set of
 * values keyed by column on the way in and rebuilt from the same columns on the way out, so the
 * two lists of columns must stay in step. The inventory type is stored as text, and two static
 * converters translate it in each direction. Without a table, writing and deleting report false
 * and reading gives an empty list.
 */
#include "storage/CatalogItemsDAO.h"

#include <algorithm>

CatalogItemsDAO::CatalogItemsDAO() : AbstractTableDAO<CatalogItemsTable>(DatabaseFiles::appDatabaseName()) {}

CatalogItemsDAO::CatalogItemsDAO(SQLDatabase* database) : AbstractTableDAO<CatalogItemsTable>(database) {}

bool CatalogItemsDAO::insertItems(const std::vector<CatalogItemDTO>& items) {
    if (!table_) {
        return false;
    }
    bool all = true;
    for (const CatalogItemDTO& item : items) {
        SQLValueSet values;
        values[table_->itemIdField] = item.itemId;
        values[table_->nameField] = item.name;
        values[table_->priceField] = item.price;
        values[table_->attributesField] = item.attributes;
        values[table_->imageURLField] = item.imageURL;
        values[table_->quantityField] = item.quantity;
        values[table_->inventoryTypeField] = stringFromInventoryType(item.inventoryType);
        // insert stands left of &&, so a failed item does not keep the later ones from being
        // tried; it only makes the result false.
        all = table_->insert(true, values) && all;
    }
    return all;
}

std::vector<CatalogItemDTO> CatalogItemsDAO::allItems() const {
    std::vector<CatalogItemDTO> items;
    std::vector<SQLValueSet> rows;
    // A failed select and an empty table look the same to the caller: an empty list.
    if (!table_ || !table_->select(true, rows)) {
        return items;
    }
    // Sorted by the table's own row id, not by itemId, which the catalogue supplies and which says
    // nothing about the order of insertion.
    std::sort(rows.begin(), rows.end(), [this](SQLValueSet& a, SQLValueSet& b) {
        return a[table_->idField].getInt() < b[table_->idField].getInt();
    });
    for (SQLValueSet& row : rows) {
        CatalogItemDTO item;
        item.itemId = static_cast<long>(row[table_->itemIdField].getInt());
        item.name = row[table_->nameField].getText();
        item.price = static_cast<long>(row[table_->priceField].getInt());
        item.quantity = static_cast<long>(row[table_->quantityField].getInt());
        item.imageURL = row[table_->imageURLField].getText();
        item.inventoryType = inventoryTypeFromString(row[table_->inventoryTypeField].getText());
        item.attributes = row[table_->attributesField].getText();
        items.push_back(item);
    }
    return items;
}

bool CatalogItemsDAO::deleteAllItems() {
    return table_ && table_->purge();
}

std::string CatalogItemsDAO::stringFromInventoryType(int type) {
    switch (type) {
        case CatalogItemDTO::kInventoryTypeVisualizer:
            return kInventoryTypeVisualizerString;
        case CatalogItemDTO::kInventoryTypeHome:
            return kInventoryTypeHomeString;
        case CatalogItemDTO::kInventoryTypeDefault:
            return kInventoryTypeDefaultString;
        // None and unknown numbers become an empty text, which inventoryTypeFromString maps back
        // to kInventoryTypeNone.
        default:
            return std::string();
    }
}

// Matches only the all-upper and all-lower spellings: "Home", for example, falls through to
// kInventoryTypeNone.
CatalogItemDTO::InventoryType CatalogItemsDAO::inventoryTypeFromString(const std::string& text) {
    if (text == "VISUALIZER" || text == "visualizer") {
        return CatalogItemDTO::kInventoryTypeVisualizer;
    }
    if (text == "HOME" || text == "home") {
        return CatalogItemDTO::kInventoryTypeHome;
    }
    if (text == "DEFAULT" || text == "default") {
        return CatalogItemDTO::kInventoryTypeDefault;
    }
    return CatalogItemDTO::kInventoryTypeNone;
}
