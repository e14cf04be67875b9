#pragma once

#include <string>

// Something that can be unlocked with gems.
class AppInventoryItem {
public:
    virtual ~AppInventoryItem() = default;
    // The key of the item in the inventory.
    virtual std::string itemId() const = 0;
    // Its price in gems.
    virtual int gemsValue() const = 0;
    // Whether it may be owned more than once.
    virtual bool isStackable() const = 0;
};
