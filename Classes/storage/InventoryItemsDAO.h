#pragma once

#include <string>
#include <vector>

#include "storage/AbstractTableDAO.h"
#include "storage/InventoryItemDTO.h"
#include "storage/InventoryItemsTable.h"

// The items the user owns, on the session's connection to the user database.
class InventoryItemsDAO : public AbstractTableDAO<InventoryItemsTable> {
public:
    explicit InventoryItemsDAO(SQLDatabase* database);

    // Rewrites the row of a record whose id is above 0, else adds a row; the row id written, 0 on failure.
    long insertItem(const InventoryItemDTO& item);
    bool existsItem(const std::string& item, InventoryItemDTO& found) const;
    bool existsItem(const std::string& item) const;
    bool deleteItem(long id);
    bool deleteAllItems();
    // Ascending id.
    std::vector<InventoryItemDTO> allItems() const;
};
