/*
 * Checks how AnonymousDataExporter moves the anonymous user's rows into a named user's database.
 * The tests fill both databases through connections of their own, run the export and read both
 * sides again. They cover what counts as data, a full move with a clash, the limit on comics and a
 * failure part-way through a table.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "Classes/storage/StorageTestSupport.h"
#include "account/AnonymousDataExporter.h"
#include "account/Session.h"
#include "economy/AppInventory.h"
#include "storage/DatabaseFiles.h"
#include "storage/GemsTransactionsDAO.h"
#include "storage/InventoryItemsDAO.h"
#include "storage/ProfileDTO.h"
#include "storage/SQLDatabase.h"
#include "storage/SyncInfoDAO.h"
#include "storage/UserComicsDAO.h"
#include "storage/UserNotesDAO.h"
#include "storage/UsersDAO.h"

namespace {

// One user's database file on a connection of the test's own.
struct UserFiles {
    explicit UserFiles(const std::string& name)
        : database(DatabaseFiles::pathFor(DatabaseFiles::userDatabaseName(name))),
          comics(&database),
          notes(&database),
          gems(&database),
          items(&database),
          sync(&database) {}
    // Must stay the first member: the DAOs are constructed with its address, and members are built
    // in declaration order and destroyed in reverse.
    SQLDatabase database;
    UserComicsDAO comics;
    UserNotesDAO notes;
    GemsTransactionsDAO gems;
    InventoryItemsDAO items;
    SyncInfoDAO sync;
};

class AnonymousImportTest : public ::testing::Test {
protected:
    // Both profiles start with 10 gems, a balance held apart from the transaction rows. The
    // expected totals below build on it.
    void SetUp() override {
        for (const char* name : {"ana", Session::kAnonymousUsername}) {
            ProfileDTO profile;
            profile.username = name;
            profile.monetization.gems = 10;
            ASSERT_TRUE(users.insertUser(profile));
        }
    }
    // Opened on first use, so a test can first look at the state in which this database has not
    // been opened.
    UserFiles& anonymous() {
        if (!anonymous_) {
            anonymous_ = std::make_unique<UserFiles>(Session::kAnonymousUsername);
        }
        return *anonymous_;
    }
    // Adds up transaction rows only, with spent gems negative: 25 and -5 give 20. The profile
    // balance is not included.
    long sum(const GemsTransactionsDAO& dao) {
        long total = 0;
        for (const GemsTransactionDTO& t : dao.allTransactions()) {
            total += t.gems;
        }
        return total;
    }

    WritableScratch dir;
    UsersDAO users;
    std::unique_ptr<UserFiles> anonymous_;
};

TEST_F(AnonymousImportTest, AnyTableWithARowCountsAsAnonymousData) {
    EXPECT_FALSE(AnonymousDataExporter::existsAnonymousData());  // no file at all
    EXPECT_FALSE(AnonymousDataExporter::exportTo("ana"));
    UserFiles& anon = anonymous();
    // Opening the database is not enough; its tables are still empty.
    EXPECT_FALSE(AnonymousDataExporter::existsAnonymousData());
    ASSERT_TRUE(anon.notes.insertNote(UserNoteDTO{5, "only a note"}));
    EXPECT_TRUE(AnonymousDataExporter::existsAnonymousData());
    // The note goes before the gems row is added, so the last check rests on the gems table alone.
    ASSERT_TRUE(anon.notes.deleteAllNotes());
    ASSERT_EQ(1, anon.gems.insertTransaction(GemsTransactionDTO{-1, 3}));
    EXPECT_TRUE(AnonymousDataExporter::existsAnonymousData());
}

TEST_F(AnonymousImportTest, EverythingMovesAsNewRowsMarkedForSyncAndTheAnonymousBalanceIsReset) {
    UserFiles& anon = anonymous();
    ASSERT_TRUE(anon.comics.insertComic(UserComicDTO{100, 3, "comic a"}));
    ASSERT_TRUE(anon.comics.insertComic(UserComicDTO{101, 0, "comic b"}));
    ASSERT_TRUE(anon.notes.insertNote(UserNoteDTO{200, "note"}));
    ASSERT_EQ(1, anon.gems.insertTransaction(GemsTransactionDTO{-1, 25}));
    ASSERT_EQ(1, anon.gems.insertTransaction(GemsTransactionDTO{-1, -5}));
    ASSERT_NE(0, anon.items.insertItem(InventoryItemDTO{-1, "w1", 1, 77}));

    UserFiles ana("ana");
    ASSERT_EQ(1, ana.gems.insertTransaction(GemsTransactionDTO{-1, 4}));  // id 1, like the anonymous first
    // Has the same creation number as the anonymous "comic b", so that comic cannot move without
    // replacing this one.
    ASSERT_TRUE(ana.comics.insertComic(UserComicDTO{101, 9, "ana's own"}));

    // Succeeds even though the clashing comic stays behind.
    EXPECT_TRUE(AnonymousDataExporter::exportTo("ana"));

    EXPECT_EQ("comic a", ana.comics.getComic(100).data);
    EXPECT_EQ("ana's own", ana.comics.getComic(101).data);
    EXPECT_EQ("note", ana.notes.getNote(200).data);
    // One row of her own plus two moved ones. Ids that clash between the databases must not cost a
    // row.
    EXPECT_EQ(3u, ana.gems.allTransactions().size());
    // 4 + 25 - 5 = 24.
    EXPECT_EQ(24, sum(ana.gems));
    ASSERT_EQ(1u, ana.items.allItems().size());
    EXPECT_EQ("w1", ana.items.allItems()[0].item);
    // The marks are keyed by kind and creation number. Comic 101 did not move, so it gets none.
    EXPECT_FALSE(ana.sync.setForItem("usercomic_100").isEmpty());
    EXPECT_FALSE(ana.sync.setForItem("usernote_200").isEmpty());
    EXPECT_TRUE(ana.sync.setForItem("usercomic_101").isEmpty());

    // What did not fit stays with the anonymous user; the rest is gone from there.
    ASSERT_EQ(1u, anon.comics.allComics().size());
    EXPECT_EQ(101, anon.comics.allComics()[0].created);
    EXPECT_TRUE(anon.notes.allNotes().empty());
    EXPECT_TRUE(anon.gems.allTransactions().empty());
    EXPECT_TRUE(anon.items.allItems().empty());

    EXPECT_DOUBLE_EQ(0, users.getUser(Session::kAnonymousUsername).getGems());
    AppInventory inventory(&ana.database, users.getUser("ana"));
    // Her profile's 10 gems plus 24 from the transactions. The anonymous profile's 10 are set to
    // zero, not handed over.
    EXPECT_EQ(34u, inventory.availableGems());
}

TEST_F(AnonymousImportTest, UserWithTwentyComicsGetsNoneAndTheyStayAnonymous) {
    UserFiles& anon = anonymous();
    ASSERT_TRUE(anon.comics.insertComic(UserComicDTO{500, 0, "anon"}));
    UserFiles ana("ana");
    // Fills her up to twenty comics. The numbers 1 to 20 do not clash with 500, so only the count
    // can keep the anonymous comic out.
    for (long created = 1; created <= 20; ++created) {
        ASSERT_TRUE(ana.comics.insertComic(UserComicDTO{created, 0, "mine"}));
    }
    AnonymousDataExporter::exportTo("ana");
    EXPECT_EQ(20u, ana.comics.allComics().size());
    // A comic that is not there reads as a record with creation number 0.
    EXPECT_EQ(0, ana.comics.getComic(500).created);
    EXPECT_EQ("anon", anon.comics.getComic(500).data);
    EXPECT_TRUE(AnonymousDataExporter::existsAnonymousData());
}

TEST_F(AnonymousImportTest, InterruptedMoveOfATableLeavesBothFilesAsTheyWere) {
    UserFiles& anon = anonymous();
    ASSERT_TRUE(anon.comics.insertComic(UserComicDTO{100, 0, "moves"}));
    for (long gems : {1, 2, 3}) {
        ASSERT_EQ(1, anon.gems.insertTransaction(GemsTransactionDTO{-1, gems}));
    }
    // The third anonymous row cannot be deleted: the move stops part-way through the table.
    ASSERT_EQ(SQLITE_OK,
              sqlite3_exec(anon.database.connection(),
                           "create trigger stuck before delete on gems_transactions when old.gems = 3 "
                           "begin select raise(abort, 'stuck'); end",
                           nullptr, nullptr, nullptr));
    UserFiles ana("ana");
    EXPECT_FALSE(AnonymousDataExporter::exportTo("ana"));
    // Neither side keeps a part of the move: she has no gems rows and the anonymous user still has
    // all three.
    EXPECT_TRUE(ana.gems.allTransactions().empty());
    EXPECT_EQ(3u, anon.gems.allTransactions().size());
    // Each table moves on its own, so the comic stays moved although the gems failed.
    EXPECT_EQ("moves", ana.comics.getComic(100).data);
    EXPECT_TRUE(anon.comics.allComics().empty());
}

}  // namespace
