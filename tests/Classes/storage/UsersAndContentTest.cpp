/*
 * Covers users, comics, notes, synchronization records and the database files beneath them. Most
 * tests open one connection in a scratch directory and pass it to several DAOs, whose constructors
 * create or adapt their tables; tests of file handling use DAOs that open the database by name in
 * the writable directory instead. Raw SQL prepares older layouts and odd rows, or shows what was
 * really stored. The recurring themes are the difference between inserting and updating, size
 * limits, and results for rows that do not exist.
 */
#include <sqlite3.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StorageTestSupport.h"
#include "engine/Ptr.h"
#include "engine/ReleasePool.h"
#include "engine/render/Bitmap.h"
#include "storage/CatalogItemsDAO.h"
#include "storage/ComicsDAO.h"
#include "storage/Constants.h"
#include "storage/DAOObserver.h"
#include "storage/DatabaseFiles.h"
#include "storage/FriendMessagesDAO.h"
#include "storage/FriendsDAO.h"
#include "storage/GemsTransactionsDAO.h"
#include "storage/InventoryItemsDAO.h"
#include "storage/MessageWhitelistDAO.h"
#include "storage/SettingsDAO.h"
#include "storage/SyncInfoDAO.h"
#include "storage/UserComicsDAO.h"
#include "storage/UserNotesDAO.h"
#include "storage/UsersDAO.h"

namespace {

ProfileDTO profile(const std::string& username, double gems) {
    ProfileDTO p;
    p.username = username;
    p.status.online = true;
    p.status.world = "Norte";
    p.monetization.gems = gems;
    p.monetization.coins = 3.5;
    return p;
}

// Gives the first column of the first row. A failed statement, no row and a null value all end in
// an empty string, so a caller cannot tell them apart by the result.
std::string rawText(sqlite3* connection, const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    std::string text;
    if (sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0) != nullptr) {
        text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    return text;
}

class SharedDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        db_.reset(new SQLDatabase(scratch_.file("shared.db")));
        ASSERT_TRUE(db_->open());
    }
    void TearDown() override { db_->close(); }

    // As well as holding shared.db, this sets the engine's writable directory. It is declared
    // ahead of db_ so that the database object is destroyed before the directory is removed.
    WritableScratch scratch_;
    std::unique_ptr<SQLDatabase> db_;
};

}  // namespace

TEST_F(SharedDatabaseTest, EveryTableIsCreatedWithItsExactDDL) {
    // No statement here creates a table directly: building each DAO on the connection is enough to
    // make its table appear.
    UsersDAO users(db_.get());
    ComicsDAO comics(db_.get());
    UserComicsDAO userComics(db_.get());
    UserNotesDAO notes(db_.get());
    SyncInfoDAO sync(db_.get());
    FriendsDAO friends(db_.get());
    FriendMessagesDAO messages(db_.get());
    MessageWhitelistDAO whitelist(db_.get());
    CatalogItemsDAO catalog(db_.get());
    InventoryItemsDAO inventory(db_.get());
    GemsTransactionsDAO gems(db_.get());
    SettingsDAO settings(db_.get());
    const std::pair<const char*, const char*> expected[] = {
        {"users",
         "create table users (username text primary key, online integer, world text, gems real, coins real, "
         "lastAccessToken text, lastSessionDate integer, cachedPassword text)"},
        {"comics", "create table comics (url text primary key, date integer)"},
        {"user_comics",
         "create table user_comics (created integer primary key, edited integer, data text, preview blob)"},
        {"user_notes", "create table user_notes (created integer primary key, data text)"},
        {"synchronization_info",
         "create table synchronization_info (syncName text primary key, syncDate integer, deleteFlag "
         "integer)"},
        {"friends",
         "create table friends (friendId integer primary key, username text, type text, accountId integer)"},
        {"friend_messages",
         "create table friend_messages (messageId integer primary key, subject text, message text, isKeyed "
         "integer, "
         "sender text, sentDate integer, opened integer)"},
        {"message_whitelist",
         "create table message_whitelist (textId integer primary key, text text, usable integer, deleted "
         "integer, "
         "parentId integer)"},
        {"catalog",
         "create table catalog (id integer primary key, itemId integer, name text, price integer, attributes "
         "text, "
         "inventoryType text, imageURL text, quantity integer)"},
        {"inventory_items",
         "create table inventory_items (id integer primary key, item text, quantity integer, dateAdded "
         "integer)"},
        {"gems_transactions", "create table gems_transactions (id integer primary key, gems integer)"},
        {"settings",
         "create table settings (setting integer primary key, long integer, real real, string text)"},
    };
    for (const auto& table : expected) {
        // SQLite keeps the text after "create table" as it was written, so a changed space, column
        // order or type name in a declaration makes this comparison fail.
        EXPECT_EQ(storedDDL(db_->connection(), table.first), asStoredDDL(table.second)) << table.first;
    }
}

TEST_F(SharedDatabaseTest, InsertReplacesTheRowAndUpdateKeepsTheSessionColumns) {
    UsersDAO users(db_.get());
    ASSERT_TRUE(users.insertUser(profile("ana", 10)));
    // The handle does not copy the row. The same object shows the new gems after the update, empty
    // secrets after the replacing insert, and refuses writes once the row is deleted.
    UserDAO ana = users.getUser("ana");
    ASSERT_TRUE(ana.isValid());
    ASSERT_TRUE(ana.setCachedPassword("ks1:protected"));
    ASSERT_TRUE(ana.setLastAccessToken("tok-123"));
    ASSERT_TRUE(ana.setLastSessionDate(1500000000L));

    // An update writes the profile values and leaves the password and token of the session alone,
    // so refreshed profile data does not cost the user the stored login.
    ASSERT_TRUE(users.updateUser(profile("ana", 12)));
    EXPECT_EQ(ana.getGems(), 12.0);
    EXPECT_EQ(ana.getCachedPassword(), "ks1:protected");
    EXPECT_EQ(ana.getLastAccessToken(), "tok-123");

    // An insert for a username that exists replaces the whole row, which empties the password and
    // token too.
    ASSERT_TRUE(users.insertUser(profile("ana", 1)));
    EXPECT_EQ(ana.getCachedPassword(), "");
    EXPECT_EQ(ana.getLastAccessToken(), "");
    EXPECT_EQ(ana.getUsername(), "ana");

    EXPECT_FALSE(users.getUser("nobody").isValid());
    // A default-made handle belongs to no row, so its setters report failure.
    EXPECT_FALSE(UserDAO().setGems(3.0));
    ASSERT_TRUE(users.deleteUser("ana"));
    EXPECT_FALSE(users.existsUser("ana"));
    EXPECT_FALSE(ana.setGems(4.0));
}

TEST_F(SharedDatabaseTest, AnonymousUserIsNeverListedButCanBeTheLastSession) {
    UsersDAO users(db_.get());
    ASSERT_TRUE(users.insertUser(profile("ana", 0)));
    ASSERT_TRUE(users.insertUser(profile(Constants::kAnonymousUsername, 0)));
    ASSERT_TRUE(users.insertUser(profile("bob", 0)));
    users.getUser("ana").setLastSessionDate(100);
    users.getUser("bob").setLastSessionDate(200);
    // The anonymous user gets the latest date, 300 against 100 and 200, so it has to win the last
    // session lookup although the listing leaves it out.
    users.getUser(Constants::kAnonymousUsername).setLastSessionDate(300);

    std::vector<UserDAO> listed = users.allUsers();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].getUsername(), "ana");
    EXPECT_EQ(listed[1].getUsername(), "bob");
    EXPECT_EQ(users.getLastSessionUser().getUsername(), Constants::kAnonymousUsername);
}

TEST_F(SharedDatabaseTest, LastSessionUserIsEmptyForAnEmptyTable) {
    UsersDAO users(db_.get());
    // With no rows the lookup returns an invalid handle, so callers test isValid before using it.
    EXPECT_FALSE(users.getLastSessionUser().isValid());
}

TEST_F(SharedDatabaseTest, AccessTokenIsStoredProtectedAndAnOlderClearValueStillReads) {
    UsersDAO users(db_.get());
    ASSERT_TRUE(users.insertUser(profile("ana", 0)));
    UserDAO ana = users.getUser("ana");
    ASSERT_TRUE(ana.setLastAccessToken("123456"));
    std::string stored =
        rawText(db_->connection(), "select lastAccessToken from users where username = 'ana'");
    // The column holds a marked, transformed value: it starts with "ks1:" and the token's own
    // digits do not occur in it. The getter turns it back into the clear token.
    EXPECT_EQ(stored.rfind("ks1:", 0), 0u);
    EXPECT_EQ(stored.find("123456"), std::string::npos);
    EXPECT_EQ(ana.getLastAccessToken(), "123456");

    // A value without the marker is planted directly, as an older row would hold it, and the
    // getter hands it back unchanged. Rejecting unmarked values would lose those tokens.
    ASSERT_TRUE(
        rawExec(db_->connection(), "update users set lastAccessToken = 'old-clear' where username = 'ana'"));
    EXPECT_EQ(ana.getLastAccessToken(), "old-clear");
}

TEST_F(SharedDatabaseTest, PrintTableMasksSecretsAndShowsBlobsByLength) {
    UsersDAO users(db_.get());
    // Gems of 1e300 would take 301 digits in fixed notation, so the printing cannot count on a
    // number being short.
    ASSERT_TRUE(users.insertUser(profile("ana", 1e300)));
    users.getUser("ana").setLastAccessToken("secret-token");
    users.getUser("ana").setCachedPassword("secret-password");
    std::ostringstream out;
    users.printTable(out);
    std::string text = out.str();
    EXPECT_EQ(text.rfind("Printing users contents:\n", 0), 0u);
    EXPECT_NE(text.find("     username = ana\n"), std::string::npos);
    EXPECT_NE(text.find("     lastAccessToken = ********\n"), std::string::npos);
    // Both planted secrets contain the word "secret", so this one search covers the token and the
    // password.
    EXPECT_EQ(text.find("secret"), std::string::npos);

    UserComicsDAO comics(db_.get());
    ASSERT_TRUE(comics.insertComic({1, 2, "{}"}));
    // The preview is 70 bytes long and the printout gives just that length, so binary data does
    // not reach the log text.
    ASSERT_TRUE(comics.saveComicPreviewJpeg(1, std::vector<unsigned char>(70, 0xff)));
    std::ostringstream blobs;
    comics.printTable(blobs);
    EXPECT_NE(blobs.str().find("     preview = <70 bytes>\n"), std::string::npos);
}

TEST(OwnDatabaseTest, AUserHandleOutlivesTheDAOThatMadeIt) {
    WritableScratch scratch;
    UserDAO ana;
    {
        UsersDAO users;
        ASSERT_TRUE(users.insertUser(profile("ana", 7)));
        // The handle is copied out of the block and the DAO is destroyed at its end. The later
        // read works only if the handle itself keeps the database in use.
        ana = users.getUser("ana");
    }
    EXPECT_EQ(ana.getGems(), 7.0);
    EXPECT_TRUE(std::ifstream(scratch.file("app_data_es")).good());
}

TEST(DatabaseFilesTest, UserFileNamesStayInsideTheWritableDirectory) {
    // Path separators, control bytes and the percent sign become a percent sign and two hex
    // digits. Escaping the percent sign too keeps names apart: otherwise a user called "a%2Fb"
    // would share a file with "a/b". Dots and accented letters stay as they are.
    const std::pair<std::string, std::string> cases[] = {
        {"ana", "ana_data"},
        {Constants::kAnonymousUsername, "__anonymous_user___data"},
        {"../../etc/passwd", "..%2F..%2Fetc%2Fpasswd_data"},
        {"a\\b%c", "a%5Cb%25c_data"},
        {std::string("x\0y\n", 4), "x%00y%0A_data"},
        {"José Ñandú", "José Ñandú_data"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DatabaseFiles::userDatabaseName(c.first), c.second);
    }
    DatabaseFiles::setLanguageCodeProvider([] { return std::string("pt"); });
    EXPECT_EQ(DatabaseFiles::appDatabaseName(), "app_data_pt");
    // A null provider brings back the default language "es". The provider is static, so leaving
    // "pt" in place would carry over into later tests.
    DatabaseFiles::setLanguageCodeProvider(nullptr);
    EXPECT_EQ(DatabaseFiles::appDatabaseName(), "app_data_es");
}

TEST_F(SharedDatabaseTest, CacheTableWithAChangedTypeIsRecreatedAndUserTableIsMigrated) {
    // The older layouts must be in place before the DAOs are built, since construction is when a
    // table is compared with its declaration.
    ASSERT_TRUE(rawExec(db_->connection(), "create table comics (url text primary key, date text)"));
    ASSERT_TRUE(rawExec(db_->connection(), "insert into comics values ('u', 'x')"));
    ASSERT_TRUE(
        rawExec(db_->connection(), "create table user_notes (created integer primary key, data blob)"));
    ASSERT_TRUE(rawExec(db_->connection(), "insert into user_notes values (5, 'kept')"));
    ASSERT_TRUE(
        rawExec(db_->connection(), "create table user_comics (created integer primary key, data text)"));
    ASSERT_TRUE(rawExec(db_->connection(), "insert into user_comics values (9, 'doc')"));

    ComicsDAO comics(db_.get());
    // The date column changed from text to integer. This table is a cache, so it is made anew and
    // its row is gone.
    EXPECT_TRUE(comics.allComics().empty());
    EXPECT_TRUE(comics.table()->checkSchema());

    UserNotesDAO notes(db_.get());
    EXPECT_TRUE(notes.table()->checkSchema());
    // For user notes the data column changed from blob to text, yet the row has to survive. The
    // table ends up with the declared DDL and note 5 is still in it.
    EXPECT_EQ(notes.getNote(5).data, "kept");
    EXPECT_EQ(storedDDL(db_->connection(), "user_notes"),
              asStoredDDL("create table user_notes (created integer primary key, data text)"));

    // Only columns were missing: they are added, rows stay.
    UserComicsDAO userComics(db_.get());
    EXPECT_TRUE(userComics.table()->checkSchema());
    EXPECT_EQ(userComics.getComic(9).data, "doc");
}

// Its bytes are never overwritten: the file is kept aside whole, and the app works on a new one.
TEST(OwnDatabaseTest, AFileSQLiteCannotReadIsKeptAsideAndANewOneServes) {
    WritableScratch scratch;
    const std::string garbage(4096, 'z');
    // A file of 4096 letters has no SQLite header, so SQLite refuses it as a database. It takes
    // the default file name that the DAO below opens.
    std::ofstream(scratch.file("app_data_es"), std::ios::binary) << garbage;
    {
        UsersDAO users;
        EXPECT_TRUE(users.insertUser(profile("ana", 1)));
        EXPECT_TRUE(users.getLastSessionUser().isValid());
    }
    // The unreadable file is found under its old name with ".bad" added, and comparing all its
    // bytes shows that nothing was written into it before it was moved.
    std::ifstream in(scratch.file("app_data_es.bad"), std::ios::binary);
    std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, garbage);
}

TEST_F(SharedDatabaseTest, ComicLimitRefusesNewComicsButKeepsEdits) {
    UserComicsDAO comics(db_.get());
    // The loop stops one short of the limit, so the next steps can check both sides of it.
    for (long i = 1; i < Constants::kUserComicsMaxSize; ++i) {
        ASSERT_TRUE(comics.insertComic({i, i, "c"}));
    }
    // 19 stored: both a new comic and an edit go in.
    ASSERT_TRUE(comics.updateComic({1, 50, "edited at 19"}));
    ASSERT_TRUE(comics.insertComic({20, 20, "c"}));
    // Key 1 is taken and the table is now full at 20, so this insert is refused on either ground.
    EXPECT_FALSE(comics.insertComic({1, 1, "duplicate"}));

    // 20 stored: new comics are refused, edits of stored ones keep going in.
    EXPECT_FALSE(comics.insertComic({21, 21, "c"}));
    // An update of a comic that is not stored fails and does not add it, so it is no way around
    // the limit.
    EXPECT_FALSE(comics.updateComic({22, 22, "c"}));
    ASSERT_TRUE(comics.updateComic({2, 60, "edited at 20"}));
    EXPECT_EQ(comics.getComic(2).data, "edited at 20");
    EXPECT_EQ(comics.getComic(2).edited, 60);
    std::vector<UserComicDTO> all = comics.allComics();
    ASSERT_EQ(all.size(), 20u);
    EXPECT_EQ(all.front().created, 1);
    EXPECT_EQ(all.back().created, 20);

    // A missing comic comes back as a default object, with created 0 and no data, and not as an
    // error.
    UserComicDTO missing = comics.getComic(99);
    EXPECT_EQ(missing.created, 0);
    EXPECT_EQ(missing.data, "");
}

TEST_F(SharedDatabaseTest, NoteLimitRefusesNewNotesButKeepsEdits) {
    UserNotesDAO notes(db_.get());
    for (long i = 1; i <= Constants::kUserNotesMaxSize; ++i) {
        ASSERT_TRUE(notes.insertNote({i, "n"}));
    }
    EXPECT_FALSE(notes.insertNote({9, "n"}));
    // Key 9 was just refused as an insert; the update must not create it either.
    EXPECT_FALSE(notes.updateNote({9, "n"}));
    ASSERT_TRUE(notes.updateNote({3, "edited"}));
    EXPECT_EQ(notes.getNote(3).data, "edited");
    ASSERT_TRUE(notes.deleteNote(3));
    // The loop filled the table to its limit of 8 and one note was deleted, which leaves 7.
    EXPECT_EQ(notes.allNotes().size(), 7u);
}

TEST_F(SharedDatabaseTest, PreviewRoundTripsAsJpegBytesAndAnUpdateClearsIt) {
    UserComicsDAO comics(db_.get());
    // The fifth byte is zero on purpose: code that treated the preview as text would keep only the
    // first four of these eight bytes.
    const std::vector<unsigned char> jpeg = {0xff, 0xd8, 0xff, 0xe0, 0x00, 0x10, 0xff, 0xd9};
    // The preview is a column of the comic's row, so it cannot be saved until that comic is
    // stored.
    EXPECT_FALSE(comics.saveComicPreviewJpeg(1, jpeg));
    ASSERT_TRUE(comics.insertComic({1, 1, "c"}));
    ASSERT_TRUE(comics.saveComicPreviewJpeg(1, jpeg));
    EXPECT_EQ(comics.getComicPreviewJpeg(1), jpeg);
    EXPECT_TRUE(comics.getComicPreviewJpeg(2).empty());
    // Changed comic data makes the old preview out of date, so the update empties it and a new one
    // has to be saved afterwards.
    ASSERT_TRUE(comics.updateComic({1, 2, "c2"}));
    EXPECT_TRUE(comics.getComicPreviewJpeg(1).empty());
}

TEST_F(SharedDatabaseTest, PreviewImageIsStoredAsAnRgbJpegAndDecodesBack) {
    UserComicsDAO comics(db_.get());
    // A translucent orange 8x4 picture: the stored JPEG drops the alpha.
    std::vector<uint8_t> rgba;
    // 32 pixels of four bytes each, in the order red, green, blue, alpha, match the 8 by 4 size
    // passed below.
    for (int i = 0; i < 8 * 4; ++i) {
        rgba.insert(rgba.end(), {240, 120, 20, 128});
    }
    eng::Ptr<eng::Bitmap> image(eng::Bitmap::createFromPixels(8, 4, 4, rgba.data()));
    ASSERT_TRUE(image);
    EXPECT_FALSE(comics.saveComicPreviewImage(1, image.get()));  // no such comic
    ASSERT_TRUE(comics.insertComic({1, 1, "c"}));
    EXPECT_FALSE(comics.saveComicPreviewImage(1, nullptr));
    ASSERT_TRUE(comics.saveComicPreviewImage(1, image.get()));

    const std::vector<unsigned char> jpeg = comics.getComicPreviewJpeg(1);
    ASSERT_GE(jpeg.size(), 2u);
    // 0xff 0xd8 is the marker that opens a JPEG stream, so the column holds encoded data and not
    // raw pixels.
    EXPECT_EQ(jpeg[0], 0xff);
    EXPECT_EQ(jpeg[1], 0xd8);
    eng::Ptr<eng::Bitmap> back(comics.getComicPreviewImage(1));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 8);
    EXPECT_EQ(back->height(), 4);
    EXPECT_FALSE(back->hasAlpha());
    eng::RGBA8 p = back->pixel(3, 2);
    // JPEG is lossy, hence the tolerance of 12. It is still tight enough to show that the colour
    // was not scaled by the alpha: 240 at alpha 128 would come back near 120.
    EXPECT_NEAR(p.r, 240, 12);
    EXPECT_NEAR(p.g, 120, 12);
    EXPECT_NEAR(p.b, 20, 12);

    // Bytes that are not an image give no picture rather than a broken one.
    ASSERT_TRUE(comics.saveComicPreviewJpeg(1, {0x01, 0x02, 0x03}));
    EXPECT_EQ(comics.getComicPreviewImage(1), nullptr);
    EXPECT_EQ(comics.getComicPreviewImage(2), nullptr);
    eng::ReleasePool::current().drain();
}

TEST_F(SharedDatabaseTest, DailyComicsMakeRoomByDroppingTheOldestDate) {
    ComicsDAO comics(db_.get());
    // 99 comics: two share the oldest date 1.
    ASSERT_TRUE(comics.insertComic({"old-a", 1}));
    ASSERT_TRUE(comics.insertComic({"old-b", 1}));
    // Dates 2 to 98 add 97 comics to the two old ones, and none is removed on the way to 99.
    for (int i = 2; i < 99; ++i) {
        ASSERT_TRUE(comics.insertComic({"c" + std::to_string(i), i}));
    }
    ASSERT_EQ(comics.allComics().size(), 99u);
    // The url exists already: the oldest are still removed.
    ASSERT_TRUE(comics.insertComic({"c50", 500}));
    std::vector<ComicDTO> all = comics.allComics();
    // Both comics with date 1 go at once, since the oldest date is dropped as a whole: 99 - 2 =
    // 97. Rewriting "c50" adds no row.
    ASSERT_EQ(all.size(), 97u);
    // Newest first: "c50" leads with its new date 500, and the last entry has date 2, which shows
    // that nothing of date 1 is left.
    EXPECT_EQ(all.front().url, "c50");
    EXPECT_EQ(all.back().date, 2);
    EXPECT_EQ(comics.allComicsQuery().asString(),
              "select distinct url, date from comics order by date desc ");
}

TEST(SyncItemTest, ParsesSyncNames) {
    struct Case {
        std::string name;
        SyncItem::Type type;
        std::string localId;
    };
    // The type comes from the word before the underscore and the local id from what follows it. A
    // path ahead of the name is ignored, as in "x/usernote_8". An empty id or an unknown word
    // makes the item invalid.
    const Case cases[] = {
        {"usercomic_1400000000", SyncItem::kTypeUserComic, "1400000000"},
        {"usernote_7", SyncItem::kTypeUserNote, "7"},
        {"wallpaper_forest", SyncItem::kTypeWallpaper, "forest"},
        {"x/usernote_8", SyncItem::kTypeUserNote, "8"},
        {"usercomic_", SyncItem::kTypeUnknown, ""},
        {"photo_3", SyncItem::kTypeUnknown, ""},
    };
    for (const Case& c : cases) {
        SyncItem item(c.name, 5);
        EXPECT_EQ(item.getType(), c.type) << c.name;
        EXPECT_EQ(item.getLocalId(), c.localId) << c.name;
        EXPECT_EQ(item.isValid(), c.type != SyncItem::kTypeUnknown) << c.name;
    }
    EXPECT_EQ(SyncItem::syncFilenameFromLocal("3", SyncItem::kTypeUnknown), "");
    // The two items have dates 1 and 2 and are still equal, so equality must not be used to detect
    // a changed date.
    EXPECT_TRUE(SyncItem("usernote_7", 1) == SyncItem::fromLocal("7", SyncItem::kTypeUserNote, 2));
}

TEST_F(SharedDatabaseTest, MarkingKeepsNeverSynchronisedItemsNew) {
    SyncInfoDAO sync(db_.get());
    ASSERT_TRUE(sync.markItemNeedsSync("10", SyncItem::kTypeUserComic));
    ASSERT_TRUE(sync.markItemNeedsSync("10", SyncItem::kTypeUserComic));
    // A date of 0 stands for an item that was never synchronised. Marking it, even twice, leaves
    // the 0 in place, so it still counts as new and not as changed.
    EXPECT_EQ(sync.setForItem("usercomic_10")[sync.table()->syncDateField].getInt(), 0);

    SyncItem synced("usernote_4", 1400000000L);
    ASSERT_TRUE(sync.insertSyncItem(synced));
    ASSERT_TRUE(sync.markItemNeedsSync("4", SyncItem::kTypeUserNote));
    // An item with a real date moves one ahead, from 1400000000 to 1400000001, so it differs from
    // the date recorded at its last synchronisation.
    EXPECT_EQ(sync.setForItem("usernote_4")[sync.table()->syncDateField].getInt(), 1400000001L);

    // An item without a row has nothing to delete remotely, so the mark fails and must not create
    // a row as a side effect.
    EXPECT_FALSE(sync.markItemNeedsDelete("77", SyncItem::kTypeUserNote));
    EXPECT_TRUE(sync.setForItem("usernote_77").isEmpty());
    EXPECT_FALSE(sync.doesItemNeedDelete(synced));
    ASSERT_TRUE(sync.markItemNeedsDelete("4", SyncItem::kTypeUserNote));
    EXPECT_TRUE(sync.doesItemNeedDelete(synced));

    // No row exists for this wallpaper, and changing the date does not add one.
    EXPECT_FALSE(sync.updateSyncDate(SyncItem("wallpaper_x", 0), 5));
    ASSERT_TRUE(sync.updateSyncDate(synced, 1500000000L));
    ASSERT_TRUE(rawExec(db_->connection(), "insert into synchronization_info values ('junk', 3, 0)"));
    std::vector<SyncItem> items = sync.allItems();
    // Three rows are stored, but "junk" does not parse as a sync name and is left out of the
    // listing.
    ASSERT_EQ(items.size(), 2u);
    ASSERT_TRUE(sync.deleteSyncItem(synced));
    // The first call removed the row, so the repeat finds none and reports false. Only
    // "usercomic_10" is still listed.
    EXPECT_FALSE(sync.deleteSyncItem(synced));
    EXPECT_EQ(sync.allItems().size(), 1u);
}

TEST_F(SharedDatabaseTest, ADAOObserverHearsEveryChangeOfItsTable) {
    class Gallery : public DAOObserver {
    public:
        void onDAODataChanged(const std::string& table) override { changes.push_back(table); }
        std::vector<std::string> changes;
    } gallery;
    UserComicsDAO comics(db_.get());
    // The table is given the address of a local object, so the observer has to stay alive until it
    // is removed.
    comics.table()->addObserver(&gallery);
    ASSERT_TRUE(comics.insertComic({1, 1, "c"}));
    ASSERT_TRUE(comics.updateComic({1, 2, "c2"}));
    ASSERT_TRUE(comics.deleteAllComics());
    comics.table()->removeObserver(&gallery);
    // This change comes after the removal and must not be heard, so the list stays at three
    // entries.
    ASSERT_TRUE(comics.insertComic({2, 2, "c"}));
    // The replace of an existing row reports as an insert; the purge reports its one row.
    EXPECT_EQ(gallery.changes, (std::vector<std::string>{"user_comics", "user_comics", "user_comics"}));
}
