#pragma once

#include <string>

// An item the user owns. id is the local row id, -1 until the row is written.
struct InventoryItemDTO {
    long id = -1;
    std::string item;
    long quantity = 0;
    long dateAdded = 0;
};
