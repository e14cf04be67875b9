#pragma once

#include <string>
#include <vector>

#include "storage/AbstractTableDAO.h"
#include "storage/CatalogItemDTO.h"
#include "storage/CatalogItemsTable.h"

// The catalogue of exclusive items, on its own connection to the app database.
class CatalogItemsDAO : public AbstractTableDAO<CatalogItemsTable> {
public:
    static constexpr const char* kInventoryTypeVisualizerString = "VISUALIZER";
    static constexpr const char* kInventoryTypeHomeString = "HOME";
    static constexpr const char* kInventoryTypeDefaultString = "DEFAULT";

    CatalogItemsDAO();
    explicit CatalogItemsDAO(SQLDatabase* database);

    // Every item becomes a new row (the row id is SQLite's); true only when all were written.
    bool insertItems(const std::vector<CatalogItemDTO>& items);
    // In insertion order.
    std::vector<CatalogItemDTO> allItems() const;
    bool deleteAllItems();

    static std::string stringFromInventoryType(int type);
    static CatalogItemDTO::InventoryType inventoryTypeFromString(const std::string& text);
};
