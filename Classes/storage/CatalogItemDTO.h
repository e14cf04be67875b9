/*
 * Plain record that carries one catalogue item between callers and the catalogue table; a
 * default-built one has zero numbers, empty texts and no inventory type.
 */
#pragma once

#include <string>

// An exclusive item of the gem catalogue.
struct CatalogItemDTO {
    enum InventoryType {
        kInventoryTypeNone = 0,
        kInventoryTypeVisualizer = 1,
        kInventoryTypeHome = 2,
        kInventoryTypeDefault = 3,
    };

    long itemId = 0;
    std::string name;
    long price = 0;
    long quantity = 0;
    std::string imageURL;
    InventoryType inventoryType = kInventoryTypeNone;
    std::string attributes;
};
