#pragma once

#include "economy/AppInventoryItem.h"
#include "storage/GemsTransactionsDAO.h"
#include "storage/InventoryItemDTO.h"
#include "storage/InventoryItemsDAO.h"
#include "storage/UserDAO.h"

class SQLDatabase;

// The gem balance and the unlocked items of one user. Every gem change is a pending transaction
// until the synchroniser reports it; the balance is the confirmed one plus the pending changes.
class AppInventory {
public:
    // `userDatabase` is the user's connection, shared with its owner; `user` is the user's row.
    AppInventory(SQLDatabase* userDatabase, const UserDAO& user);

    unsigned availableGems() const;
    // Records a change of `gems` (negative to spend); 0 records nothing and succeeds.
    bool addGems(int gems);
    bool canAffordItem(const AppInventoryItem& item) const;
    bool isItemUnlocked(const AppInventoryItem& item) const;
    // The item's row, or id -1 and empty fields when it is not owned.
    InventoryItemDTO unlockedItem(const AppInventoryItem& item) const;
    // Adds the item (quantity + 1 for a stackable one already owned). With `pay` the price is
    // recorded as spent in the same transaction, so a failed payment leaves the inventory as it was.
    bool registerItem(const AppInventoryItem& item, bool pay);

private:
    SQLDatabase* database_;
    UserDAO user_;
    GemsTransactionsDAO transactions_;
    InventoryItemsDAO items_;
};
