/*
 * Works out one user's spendable gems and writes unlocked items to the user's database. The
 * balance is not cached: each call combines the user's stored gems with the recorded transactions.
 * Registering an item runs its checks first, then writes the item row and the spend inside one SQL
 * transaction.
 */
#include "economy/AppInventory.h"

#include <ctime>
#include <limits>

#include "storage/GemsBalance.h"
#include "storage/SQLTransaction.h"

AppInventory::AppInventory(SQLDatabase* userDatabase, const UserDAO& user)
    : database_(userDatabase), user_(user), transactions_(userDatabase), items_(userDatabase) {}

unsigned AppInventory::availableGems() const {
    long gems = GemsBalance::availableGems(user_.getGems(), transactions_.allTransactions());
    if (gems > static_cast<long>(std::numeric_limits<unsigned>::max())) {
        return std::numeric_limits<unsigned>::max();
    }
    return static_cast<unsigned>(gems);
}

bool AppInventory::addGems(int gems) {
    return GemsBalance::recordChange(transactions_, gems);
}

bool AppInventory::canAffordItem(const AppInventoryItem& item) const {
    // Both sides are widened because comparing unsigned with int would convert the price: -1 would
    // turn into 4294967295.
    return static_cast<long long>(availableGems()) >= static_cast<long long>(item.gemsValue());
}

bool AppInventory::isItemUnlocked(const AppInventoryItem& item) const {
    return items_.existsItem(item.itemId());
}

InventoryItemDTO AppInventory::unlockedItem(const AppInventoryItem& item) const {
    InventoryItemDTO found;
    // A miss returns a fresh DTO, so nothing the lookup may have left in `found` gets out.
    if (!items_.existsItem(item.itemId(), found)) {
        return InventoryItemDTO();
    }
    return found;
}

bool AppInventory::registerItem(const AppInventoryItem& item, bool pay) {
    if (item.itemId().empty() || (pay && !canAffordItem(item))) {
        return false;
    }
    InventoryItemDTO row;
    // An owned stackable item reuses its row, so a quantity of 2 is written as 3 and dateAdded
    // stays. A non-stackable one stops here, before anything is charged.
    if (items_.existsItem(item.itemId(), row)) {
        if (!item.isStackable()) {
            return false;
        }
        row.quantity += 1;
    } else {
        row = InventoryItemDTO();
        row.item = item.itemId();
        row.quantity = 1;
        row.dateAdded = static_cast<long>(std::time(nullptr));
    }
    SQLTransaction transaction(database_, "register_item");
    if (!transaction.isActive()) {
        return false;
    }
    if (items_.insertItem(row) == 0) {
        return false;
    }
    if (pay && !addGems(-item.gemsValue())) {
        return false;  // the transaction rolls the row back
    }
    return transaction.commit();
}
