/*
 * Runs the DAOs for friends, messages, whitelist, catalog, inventory and gems against a real
 * SQLite file in a scratch directory. The fixture opens one connection before each test and the
 * DAOs borrow it, so a table written through a DAO can also be inspected, or prepared with odd
 * rows, by raw SQL on the same connection. Most checks write through a DAO and read back, looking
 * at order, replacement and refusal. The conversions for message codes and inventory types are
 * static and are tested without a database.
 */
#include <sqlite3.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StorageTestSupport.h"
#include "storage/CatalogItemsDAO.h"
#include "storage/FriendMessagesDAO.h"
#include "storage/FriendsDAO.h"
#include "storage/GemsBalance.h"
#include "storage/GemsTransactionsDAO.h"
#include "storage/InventoryItemsDAO.h"
#include "storage/MessageWhitelistDAO.h"

namespace {

class SocialEconomyTest : public ::testing::Test {
protected:
    void SetUp() override {
        db_.reset(new SQLDatabase(scratch_.file("user.db")));
        ASSERT_TRUE(db_->open());
    }
    // The DAOs are locals of the test body, so they are gone before the connection they borrow is
    // closed here.
    void TearDown() override { db_->close(); }

    // Reads the row past the DAO to show the stored form, as message text, a bar and the isKeyed
    // flag. The result is empty when no row has this id.
    std::string storedMessageText(long id) {
        sqlite3_stmt* statement = nullptr;
        std::string text;
        std::string sql =
            "select message, isKeyed from friend_messages where messageId = " + std::to_string(id);
        if (sqlite3_prepare_v2(db_->connection(), sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            text += "|" + std::to_string(sqlite3_column_int(statement, 1));
        }
        // Finalizing a null statement does nothing, so this line also serves the case where the
        // prepare failed.
        sqlite3_finalize(statement);
        return text;
    }

    MessageWhitelistEntryDTO entry(long id, const std::string& text,
                                   std::vector<MessageWhitelistEntryDTO> children = {}) {
        MessageWhitelistEntryDTO e;
        e.id = id;
        e.text = text;
        // Even ids are usable and odd ones are not, so one tree carries both values of the flag
        // without a further argument.
        e.usable = id % 2 == 0;
        e.children = std::move(children);
        return e;
    }

    // Declared ahead of db_ and therefore destroyed after it, so the database object is gone
    // before its directory is removed.
    ScratchDir scratch_;
    std::unique_ptr<SQLDatabase> db_;
};

}  // namespace

TEST_F(SocialEconomyTest, KeyedAndPlainMessagesRoundTrip) {
    FriendMessagesDAO messages(db_.get());
    FriendMessageDTO keyed;
    keyed.id = 1;
    keyed.subject = "hola";
    keyed.codes = {12, 7, 300};
    keyed.sender = "ana";
    keyed.sentDate = 100;
    FriendMessageDTO plain;
    plain.id = 2;
    plain.message = "texto libre";
    plain.sentDate = 200;
    plain.opened = true;
    ASSERT_TRUE(messages.insertMessage(keyed));
    ASSERT_TRUE(messages.insertMessage(plain));
    // A keyed message stores its codes as a JSON array with a line feed at the end, in the same
    // column that holds the text of a plain one. The isKeyed flag tells the two forms apart: codes
    // 12, 7, 300 become "[12,7,300]\n" with flag 1.
    EXPECT_EQ(storedMessageText(1), "[12,7,300]\n|1");
    EXPECT_EQ(storedMessageText(2), "texto libre|0");

    std::vector<FriendMessageDTO> all = messages.allMessages();
    ASSERT_EQ(all.size(), 2u);
    // The message sent at 200 is listed ahead of the one sent at 100, although it was inserted
    // last.
    EXPECT_EQ(all[0].id, 2);
    EXPECT_TRUE(all[0].opened);
    EXPECT_EQ(all[0].message, "texto libre");
    EXPECT_EQ(all[1].codes, (std::vector<std::int16_t>{12, 7, 300}));
    EXPECT_EQ(all[1].sender, "ana");
    EXPECT_FALSE(all[1].opened);

    ASSERT_TRUE(messages.markMessageRead(1));
    EXPECT_TRUE(messages.allMessages()[1].opened);
    ASSERT_TRUE(messages.deleteMessage(plain));
    EXPECT_EQ(messages.allMessages().size(), 1u);
}

TEST(FriendMessageCodesTest, StoredJsonThatIsNotAnArrayOfCodesReadsAsNoCodes) {
    // Bad elements are dropped one by one: in the second case "x", 1.5 and 40000, which exceeds
    // the 16-bit maximum 32767, go while 3 and -2 stay. Text that is no array or is cut short
    // gives no codes at all. The last case nests 50000 arrays, so parsing must refuse or survive
    // great depth without exhausting the stack.
    const std::pair<std::string, std::vector<std::int16_t>> cases[] = {
        {"[3,17]\n", {3, 17}},
        {"[3,\"x\",1.5,40000,-2]", {3, -2}},
        {"{\"a\":1}", {}},
        {"[3,", {}},
        {"", {}},
        {std::string(50000, '[') + std::string(50000, ']'), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FriendMessagesDAO::codesFromJson(c.first), c.second) << c.first;
    }
}

TEST_F(SocialEconomyTest, WhitelistRoundTripsWithChildrenInAscendingId) {
    MessageWhitelistDAO dao(db_.get());
    EXPECT_FALSE(dao.isWhitelistLoaded());
    MessageWhitelistDTO whitelist;
    // Siblings are given in descending id, 20 before 10 and 23 before 21, so the ascending order
    // found after reading cannot come from the input order.
    whitelist.entries = {entry(20, "Saludos", {entry(23, "Chau"), entry(21, "Hola", {entry(22, "amigo")})}),
                         entry(10, "Juegos")};
    ASSERT_TRUE(dao.insertWhitelist(whitelist));
    EXPECT_TRUE(dao.isWhitelistLoaded());
    EXPECT_EQ(dao.getTextFromId(22), "amigo");
    EXPECT_EQ(dao.getTextFromId(99), "");

    MessageWhitelistDTO read;
    ASSERT_TRUE(dao.readWhitelist(read));
    ASSERT_EQ(read.entries.size(), 2u);
    EXPECT_EQ(read.entries[0].id, 10);
    const MessageWhitelistEntryDTO& greetings = read.entries[1];
    ASSERT_EQ(greetings.children.size(), 2u);
    EXPECT_EQ(greetings.children[0].text, "Hola");
    EXPECT_TRUE(greetings.usable);
    ASSERT_EQ(greetings.children[0].children.size(), 1u);
    EXPECT_EQ(greetings.children[0].children[0].text, "amigo");
    EXPECT_EQ(greetings.children[1].id, 23);
}

TEST_F(SocialEconomyTest, AFailedWhitelistReplaceKeepsTheOldTree) {
    MessageWhitelistDAO dao(db_.get());
    MessageWhitelistDTO old;
    old.entries = {entry(1, "viejo")};
    ASSERT_TRUE(dao.insertWhitelist(old));
    // The trigger refuses only id 666, so entry 2 can be accepted before the replace fails. The
    // abort undoes just the refused statement; the old tree survives only if the DAO also takes
    // back what it did earlier in the replace.
    ASSERT_TRUE(rawExec(db_->connection(),
                        "create trigger refuse before insert on message_whitelist when new.textId = 666 "
                        "begin select raise(abort, 'refused'); end"));
    MessageWhitelistDTO broken;
    broken.entries = {entry(2, "nuevo"), entry(666, "malo")};
    EXPECT_FALSE(dao.insertWhitelist(broken));
    MessageWhitelistDTO read;
    ASSERT_TRUE(dao.readWhitelist(read));
    ASSERT_EQ(read.entries.size(), 1u);
    EXPECT_EQ(read.entries[0].text, "viejo");
}

TEST_F(SocialEconomyTest, ACyclicStoredTreeIsReadOnce) {
    MessageWhitelistDAO dao(db_.get());
    // A phrase whose id is the root's own parent id would be its own child.
    ASSERT_TRUE(rawExec(db_->connection(), "insert into message_whitelist values (-1, 'bucle', 1, 0, -1)"));
    ASSERT_TRUE(rawExec(db_->connection(), "insert into message_whitelist values (5, 'hijo', 1, 0, -1)"));
    MessageWhitelistDTO read;
    ASSERT_TRUE(dao.readWhitelist(read));
    // The lambda has to call itself, so it is held in a std::function with a declared type and
    // captured by reference.
    std::function<size_t(const std::vector<MessageWhitelistEntryDTO>&)> count =
        [&count](const std::vector<MessageWhitelistEntryDTO>& entries) {
            size_t n = entries.size();
            for (const MessageWhitelistEntryDTO& e : entries) {
                n += count(e.children);
            }
            return n;
        };
    // Two rows were stored, so two nodes in the whole tree mean that each was read once, whatever
    // its depth. A reader that followed the row with id and parent -1 without a guard would not
    // end.
    EXPECT_EQ(count(read.entries), 2u);
}

TEST_F(SocialEconomyTest, AnIdRepeatedInTheTreeIsWrittenOnceWithItsFirstParent) {
    MessageWhitelistDAO dao(db_.get());
    MessageWhitelistDTO whitelist;
    // 1 > 2 > 1 (an ancestor's id again, with a child of its own) and 2 once more at the top.
    whitelist.entries = {
        entry(1, "A", {entry(2, "B", {entry(1, "A otra vez", {entry(3, "C")}), entry(4, "D")})}),
        entry(2, "B otra vez"), entry(-1, "raiz")};
    ASSERT_TRUE(dao.insertWhitelist(whitelist));
    EXPECT_EQ(dao.getTextFromId(1), "A");
    EXPECT_EQ(dao.getTextFromId(2), "B");
    // "C" is lost with its parent: the second entry with id 1 is skipped together with everything
    // below it.
    EXPECT_EQ(dao.getTextFromId(3), "");
    // -1 is the parent id of top level phrases, so an entry that uses it as its own id is not
    // stored.
    EXPECT_EQ(dao.getTextFromId(-1), "");
    MessageWhitelistDTO read;
    ASSERT_TRUE(dao.readWhitelist(read));
    // What remains is the single chain 1 > 2 > 4. The later entry 2 at the top neither moves nor
    // renames the one already stored under 1.
    ASSERT_EQ(read.entries.size(), 1u);
    ASSERT_EQ(read.entries[0].children.size(), 1u);
    ASSERT_EQ(read.entries[0].children[0].children.size(), 1u);
    EXPECT_EQ(read.entries[0].children[0].children[0].text, "D");
}

TEST_F(SocialEconomyTest, FriendsComeBackInIdOrderWithoutStatus) {
    FriendsDAO friends(db_.get());
    FriendDTO a{1, 30, "ana", "BEST", {true, "Norte"}};
    FriendDTO b{2, 10, "bob", "NORMAL", {true, "Sur"}};
    ASSERT_TRUE(friends.insertFriends({a, b}));
    a.type = "NORMAL";
    // Inserting ana again with the same ids rewrites her row, so the list still has two friends
    // and shows the new type.
    ASSERT_TRUE(friends.insertFriend(a));
    std::vector<FriendDTO> all = friends.allFriends();
    ASSERT_EQ(all.size(), 2u);
    // bob with 10 precedes ana with 30, though ana was inserted first; sorting on the leading
    // numbers 1 and 2 would give the opposite order.
    EXPECT_EQ(all[0].username, "bob");
    EXPECT_EQ(all[1].type, "NORMAL");
    // The friends table has no columns for online or world, so the "Norte" status given at
    // insertion is not kept and the defaults come back.
    EXPECT_FALSE(all[1].status.online);
    EXPECT_EQ(all[1].status.world, "");
    ASSERT_TRUE(friends.deleteFriend("bob"));
    EXPECT_EQ(friends.allFriends().size(), 1u);
}

TEST_F(SocialEconomyTest, CatalogInsertsAlwaysAddRows) {
    CatalogItemsDAO catalog(db_.get());
    CatalogItemDTO item;
    item.itemId = 5;
    item.name = "Gorro";
    item.price = 30;
    item.inventoryType = CatalogItemDTO::kInventoryTypeHome;
    CatalogItemDTO second = item;
    second.itemId = 6;
    ASSERT_TRUE(catalog.insertItems({item, second}));
    // The same items go in again as new rows because itemId is not the table's key. The listing
    // then runs 5, 6, 5, 6 in insertion order.
    ASSERT_TRUE(catalog.insertItems({item, second}));
    std::vector<CatalogItemDTO> all = catalog.allItems();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[1].itemId, 6);
    EXPECT_EQ(all[2].itemId, 5);
    EXPECT_EQ(all[0].inventoryType, CatalogItemDTO::kInventoryTypeHome);
    ASSERT_TRUE(catalog.deleteAllItems());
    EXPECT_TRUE(catalog.allItems().empty());
}

TEST(CatalogInventoryTypeTest, ConvertsBothWays) {
    // Only the all-upper and all-lower spellings are recognised; the mixed "Home" gives the none
    // type, as the empty text does.
    const std::pair<std::string, CatalogItemDTO::InventoryType> fromText[] = {
        {"VISUALIZER", CatalogItemDTO::kInventoryTypeVisualizer},
        {"visualizer", CatalogItemDTO::kInventoryTypeVisualizer},
        {"HOME", CatalogItemDTO::kInventoryTypeHome},
        {"home", CatalogItemDTO::kInventoryTypeHome},
        {"DEFAULT", CatalogItemDTO::kInventoryTypeDefault},
        {"default", CatalogItemDTO::kInventoryTypeDefault},
        {"Home", CatalogItemDTO::kInventoryTypeNone},
        {"", CatalogItemDTO::kInventoryTypeNone},
    };
    for (const auto& c : fromText) {
        EXPECT_EQ(CatalogItemsDAO::inventoryTypeFromString(c.first), c.second) << c.first;
    }
    EXPECT_EQ(CatalogItemsDAO::stringFromInventoryType(1), "VISUALIZER");
    EXPECT_EQ(CatalogItemsDAO::stringFromInventoryType(2), "HOME");
    EXPECT_EQ(CatalogItemsDAO::stringFromInventoryType(3), "DEFAULT");
    // Numbers outside 1 to 3 have no text and give an empty string.
    EXPECT_EQ(CatalogItemsDAO::stringFromInventoryType(0), "");
    EXPECT_EQ(CatalogItemsDAO::stringFromInventoryType(9), "");
}

TEST_F(SocialEconomyTest, InventoryRewritesAnExistingRowById) {
    InventoryItemsDAO inventory(db_.get());
    // An id of -1 asks for a new row, and the return value is the id the database gave it.
    long id = inventory.insertItem({-1, "wallpaper_7", 1, 100});
    ASSERT_GT(id, 0);
    InventoryItemDTO found;
    ASSERT_TRUE(inventory.existsItem("wallpaper_7", found));
    EXPECT_EQ(found.id, id);
    found.quantity = 2;
    // With the id of a stored row the insert rewrites that row and returns the same id, so
    // quantity becomes 2 and no second item appears.
    EXPECT_EQ(inventory.insertItem(found), id);
    std::vector<InventoryItemDTO> all = inventory.allItems();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].quantity, 2);
    EXPECT_EQ(all[0].dateAdded, 100);
    EXPECT_FALSE(inventory.existsItem("other"));
    ASSERT_TRUE(inventory.deleteItem(id));
    EXPECT_TRUE(inventory.allItems().empty());
}

TEST_F(SocialEconomyTest, GemTransactionsAndTheAvailableBalance) {
    GemsTransactionsDAO gems(db_.get());
    ASSERT_TRUE(GemsBalance::recordChange(gems, 5));
    // A change of zero succeeds but records nothing, which is why three calls leave two
    // transactions.
    ASSERT_TRUE(GemsBalance::recordChange(gems, 0));
    ASSERT_TRUE(GemsBalance::recordChange(gems, -20));
    std::vector<GemsTransactionDTO> pending = gems.allTransactions();
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending[0].gems, 5);
    EXPECT_EQ(pending[1].gems, -20);

    struct Case {
        double confirmed;
        std::vector<GemsTransactionDTO> pending;
        long expected;
    };
    // Pending changes are added to the confirmed amount and the result is kept within 0 and the
    // largest long. 10 + 5 - 20 is -5 and gives 0, 10.7 loses its fraction and gives 10, 10 + 5
    // gives 15, and 1e300 stops at the maximum.
    const Case cases[] = {
        {10.0, pending, 0},
        {10.7, {}, 10},
        {10.0, {{1, 5}}, 15},
        {-3.0, {}, 0},
        {1e300, {}, std::numeric_limits<long>::max()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GemsBalance::availableGems(c.confirmed, c.pending), c.expected) << c.confirmed;
    }

    ASSERT_TRUE(gems.deleteTransaction(pending[0].id));
    EXPECT_EQ(gems.allTransactions().size(), 1u);
    ASSERT_TRUE(gems.deleteAllTransactions());
    EXPECT_TRUE(gems.allTransactions().empty());
    // Without a database an insert answers -1, which is never a row id here, and a delete answers
    // false.
    GemsTransactionsDAO none(nullptr);
    EXPECT_EQ(none.insertTransaction({-1, 3}), -1);
    EXPECT_FALSE(none.deleteTransaction(1));
}

TEST_F(SocialEconomyTest, ListingsReadColumnsByNameOrderNotByTheFilesOrder) {
    // An older file whose table carries a column the program no longer declares, ahead of others.
    ASSERT_TRUE(
        rawExec(db_->connection(),
                "create table friend_messages (messageId integer primary key, legacy text, subject text, "
                "message text, isKeyed integer, sender text, sentDate integer, opened integer)"));
    ASSERT_TRUE(rawExec(db_->connection(),
                        "insert into friend_messages values (1, 'old', 'asunto', 'hola', 0, 'ana', 10, 1)"));
    // The DAO is built after the older table exists, so it has to work with that layout. Reading
    // by position would put 'old' from the extra second column into subject and shift the fields
    // after it.
    FriendMessagesDAO messages(db_.get());
    std::vector<FriendMessageDTO> all = messages.allMessages();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].subject, "asunto");
    EXPECT_EQ(all[0].message, "hola");
    EXPECT_EQ(all[0].sender, "ana");
    EXPECT_TRUE(all[0].opened);
}
