/*
 * Tests the gem balance and item ownership of AppInventory against a real user database in a
 * scratch directory. The confirmed balance is set through UsersDAO, while purchases and gem
 * changes add pending rows to the transactions table, and the available balance combines the two.
 * The tests read both sides after each step, so a purchase that charged without granting, or
 * granted without charging, would show.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "Classes/storage/StorageTestSupport.h"
#include "economy/AppInventory.h"
#include "economy/WallpaperAppInventoryItem.h"
#include "storage/DatabaseFiles.h"
#include "storage/ProfileDTO.h"
#include "storage/SQLDatabase.h"
#include "storage/UsersDAO.h"

namespace {

// Counterpart to the wallpaper, which can be owned once: a stackable item may be registered again,
// each time for another 30 gems.
class StackableItem : public AppInventoryItem {
public:
    std::string itemId() const override { return "sticker"; }
    int gemsValue() const override { return 30; }
    bool isStackable() const override { return true; }
};

class AppInventoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProfileDTO profile;
        profile.username = "ana";
        ASSERT_TRUE(users.insertUser(profile));
        ASSERT_TRUE(database.open());
    }
    AppInventory inventory() { return AppInventory(&database, users.getUser("ana")); }
    // Sums the transaction rows directly from the table, so the charge is checked without relying
    // on the inventory's own arithmetic.
    long pending() {
        long sum = 0;
        for (const GemsTransactionDTO& t : GemsTransactionsDAO(&database).allTransactions()) {
            sum += t.gems;
        }
        return sum;
    }

    // Members are built in this order and destroyed in reverse, so the scratch directory is in
    // place before the database path is worked out and outlasts the open database.
    WritableScratch dir;
    UsersDAO users;
    SQLDatabase database{DatabaseFiles::pathFor(DatabaseFiles::userDatabaseName("ana"))};
};

TEST_F(AppInventoryTest, BalanceIsConfirmedPlusPendingTruncatedAndNeverNegative) {
    struct Case {
        double confirmed;
        std::vector<int> changes;
        unsigned expected;
    };
    // The sum is cut only at the end and floored at zero: 10 + 5 - 20 = -5 gives 0, and 2.9 + 1 =
    // 3.9 gives 3.
    const Case cases[] = {{10, {5, -20}, 0}, {10.7, {}, 10}, {10, {5}, 15}, {0, {-3}, 0}, {2.9, {1}, 3}};
    for (const Case& c : cases) {
        // The cases share one database, so pending rows of the previous case would otherwise count
        // in this one.
        GemsTransactionsDAO(&database).deleteAllTransactions();
        ASSERT_TRUE(users.getUser("ana").setGems(c.confirmed));
        AppInventory inv = inventory();
        for (int change : c.changes) {
            ASSERT_TRUE(inv.addGems(change));
        }
        EXPECT_EQ(c.expected, inv.availableGems()) << c.confirmed;
    }
}

TEST_F(AppInventoryTest, AddingNoGemsWritesNothing) {
    AppInventory inv = inventory();
    EXPECT_TRUE(inv.addGems(0));
    EXPECT_TRUE(GemsTransactionsDAO(&database).allTransactions().empty());
    EXPECT_TRUE(inv.addGems(-7));
    EXPECT_EQ(-7, pending());
}

TEST_F(AppInventoryTest, PaidWallpaperIsBoughtOnceAndNeverWithoutTheGems) {
    AppInventory inv = inventory();
    WallpaperAppInventoryItem wallpaper("w7");
    // One gem short of the price of 500. The balance is set after the inventory was made, and the
    // inventory must still see it, here and at 1200 below.
    ASSERT_TRUE(users.getUser("ana").setGems(499));
    EXPECT_FALSE(inv.canAffordItem(wallpaper));
    EXPECT_FALSE(inv.registerItem(wallpaper, true));
    EXPECT_FALSE(inv.isItemUnlocked(wallpaper));
    EXPECT_EQ(-1, inv.unlockedItem(wallpaper).id);

    ASSERT_TRUE(users.getUser("ana").setGems(1200));
    EXPECT_TRUE(inv.registerItem(wallpaper, true));
    EXPECT_FALSE(inv.registerItem(wallpaper, true));
    // The second, refused registration adds no charge: one payment of 500 is pending, and 1200 -
    // 500 = 700 remain.
    EXPECT_EQ(-500, pending());
    EXPECT_EQ(700u, inv.availableGems());
    InventoryItemDTO owned = inv.unlockedItem(wallpaper);
    EXPECT_EQ("w7", owned.item);
    EXPECT_EQ(1, owned.quantity);
    EXPECT_GT(owned.dateAdded, 0);

    // From the cloud: owned without paying.
    EXPECT_TRUE(inv.registerItem(WallpaperAppInventoryItem("w8"), false));
    EXPECT_EQ(-500, pending());
}

TEST_F(AppInventoryTest, StackableItemCountsUpAndAFailedPaymentLeavesTheInventoryAsItWas) {
    AppInventory inv = inventory();
    StackableItem sticker;
    ASSERT_TRUE(users.getUser("ana").setGems(100));
    ASSERT_TRUE(inv.registerItem(sticker, true));
    ASSERT_TRUE(inv.registerItem(sticker, true));
    EXPECT_EQ(2, inv.unlockedItem(sticker).quantity);
    EXPECT_EQ(-60, pending());

    // The gem transaction cannot be written: neither the new quantity nor a new row may stay.
    ASSERT_EQ(SQLITE_OK, sqlite3_exec(database.connection(),
                                      "create trigger refuse before insert on gems_transactions "
                                      "begin select raise(abort, 'refused'); end",
                                      nullptr, nullptr, nullptr));
    // 100 - 60 = 40 gems still cover the price of 30, so it is the trigger that makes this fail;
    // the quantity raised in the same step must be rolled back to 2.
    EXPECT_FALSE(inv.registerItem(sticker, true));
    EXPECT_EQ(2, inv.unlockedItem(sticker).quantity);
    EXPECT_FALSE(inv.registerItem(WallpaperAppInventoryItem("w9"), true));
    EXPECT_FALSE(inv.isItemUnlocked(WallpaperAppInventoryItem("w9")));
}

}  // namespace
