/*
 * Converts between item records and rows of the inventory table. Writes fill a value set keyed by
 * the table's field objects, while single lookups and full reads rebuild records through one
 * shared row helper. Each operation that touches the table checks table_ first, so without one it
 * reports failure or returns an empty list.
 */
#include "storage/InventoryItemsDAO.h"

#include <algorithm>

InventoryItemsDAO::InventoryItemsDAO(SQLDatabase* database)
    : AbstractTableDAO<InventoryItemsTable>(database) {}

namespace {

// Expects a row holding all four columns, which both callers ensure by selecting without a field
// list.
InventoryItemDTO recordFromRow(const InventoryItemsTable& table, SQLValueSet& row) {
    InventoryItemDTO item;
    item.id = static_cast<long>(row[table.idField].getInt());
    item.item = row[table.itemField].getText();
    item.quantity = static_cast<long>(row[table.quantityField].getInt());
    item.dateAdded = static_cast<long>(row[table.dateAddedField].getInt());
    return item;
}

}  // namespace

long InventoryItemsDAO::insertItem(const InventoryItemDTO& item) {
    if (!table_) {
        return 0;
    }
    SQLValueSet values;
    if (item.id > 0) {
        values[table_->idField] = item.id;
    }
    values[table_->itemField] = item.item;
    values[table_->quantityField] = item.quantity;
    values[table_->dateAddedField] = item.dateAdded;
    long long rowId = 0;
    return table_->insert(true, values, rowId) ? static_cast<long>(rowId) : 0;
}

bool InventoryItemsDAO::existsItem(const std::string& item, InventoryItemDTO& found) const {
    if (!table_) {
        return false;
    }
    SQLValueSet where;
    where[table_->itemField] = item;
    std::vector<SQLValueSet> rows;
    // A failed select and an absent item both give false and leave found untouched. If several
    // rows carry the same item text, the first one returned is used.
    if (!table_->select(true, where, rows) || rows.empty()) {
        return false;
    }
    found = recordFromRow(*table_, rows.front());
    return true;
}

bool InventoryItemsDAO::existsItem(const std::string& item) const {
    InventoryItemDTO scratch;
    return existsItem(item, scratch);
}

bool InventoryItemsDAO::deleteItem(long id) {
    return table_ && table_->remove(SQLValue(table_->idField, &id));
}

bool InventoryItemsDAO::deleteAllItems() {
    return table_ && table_->purge();
}

std::vector<InventoryItemDTO> InventoryItemsDAO::allItems() const {
    std::vector<InventoryItemDTO> items;
    std::vector<SQLValueSet> rows;
    // A failed select gives an empty list, the same result as an empty inventory.
    if (!table_ || !table_->select(true, rows)) {
        return items;
    }
    for (SQLValueSet& row : rows) {
        items.push_back(recordFromRow(*table_, row));
    }
    std::sort(items.begin(), items.end(),
              [](const InventoryItemDTO& a, const InventoryItemDTO& b) { return a.id < b.id; });
    return items;
}
