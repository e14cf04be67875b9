/*
 * Runs UserDataSynchronizer from end to end against the fixture's server and a real user database.
 * A run first reports the pending gem transactions and then, if that did not fail, compares the
 * cloud listing with the local sync dates to upload, download or delete comics, notes and
 * wallpapers. Tests change either side, let a run end while frames are driven, and then compare
 * the tables, the remote files and the recorded requests. A lease per user keeps runs from
 * overlapping, even across synchronizer objects. The later tests cover edits, cancellation and
 * destruction in the middle of a run.
 */
#include <gtest/gtest.h>

#include "Classes/account/AccountTestSupport.h"
#include "net/Request.h"
#include "storage/DatabaseFiles.h"
#include "storage/GemsTransactionsDAO.h"
#include "storage/InventoryItemsDAO.h"
#include "storage/SQLDatabase.h"
#include "storage/SyncInfoDAO.h"
#include "storage/UserComicsDAO.h"
#include "storage/UserNotesDAO.h"
#include "storage/UsersDAO.h"
#include "sync/SyncRunLease.h"

namespace {

using accounttest::AccountFixture;
using accounttest::RecordingSyncDelegate;
using httphelper::Request;

std::vector<char> bytes(const std::string& text) {
    return std::vector<char>(text.begin(), text.end());
}

class SynchronizerTest : public AccountFixture {
protected:
    // The synchronizer is built last, once the user row exists and the database is open. A fatal
    // failure in here keeps the test body from running.
    void SetUp() override {
        AccountFixture::SetUp();
        record = login();
        key = cloudKey(record.accessToken);
        ASSERT_FALSE(key.empty());
        ASSERT_TRUE(users.insertUser(record.profile));
        ASSERT_TRUE(database.open());
        sync = std::make_unique<UserDataSynchronizer>("ana", record.accessToken);
        sync->linkCloudFolder(key);
    }
    // The synchronizer goes first, while the server and the other parts of the fixture it may
    // still be using exist.
    void TearDown() override {
        sync.reset();
        AccountFixture::TearDown();
    }

    // True when the run ended and reported success exactly once; a run that ends with an error
    // gives false.
    bool run() {
        RecordingSyncDelegate delegate;
        return runToEnd(*sync, delegate) && delegate.finished == 1;
    }
    // A comic stored and marked as the creator does.
    void saveComic(long created, const std::string& data) {
        ASSERT_TRUE(comics.updateComic(UserComicDTO{created, 0, data}));
        ASSERT_TRUE(sync->setUserComicNeedsSync(created));
    }
    // Returns -1 when the item has no sync row. A row with 0 is different: the item is marked but
    // has not been synchronized yet.
    long rowDate(const std::string& syncName) {
        SQLValueSet row = info.setForItem(syncName);
        return row.isEmpty() ? -1 : static_cast<long>(row[info.table()->syncDateField].getInt());
    }
    // Asks the service through a separate folder object, so the synchronizer under test is not
    // involved. It returns -1 when the name is not listed or its date does not read. The request
    // is recorded like the others, which matters when a test counts listings.
    long remoteDate(const std::string& name) {
        CloudFolder folder = otherDevice(key);
        std::vector<CloudFolder::FileInfo> files;
        EXPECT_TRUE(signFor(folder, Request::kMethodGet).getFolderContents(files));
        for (const CloudFolder::FileInfo& f : files) {
            if (f.name == name) {
                return f.lastUpdate;
            }
        }
        return -1;
    }
    std::string remoteText(const std::string& name) {
        CloudFolder folder = otherDevice(key);
        std::vector<char> data = signFor(folder, Request::kMethodGet).getFile(name, true);
        return std::string(data.begin(), data.end());
    }
    void putRemote(const std::string& name, const std::string& text) {
        CloudFolder folder = otherDevice(key);
        CloudFolder::FileInfo stored;
        ASSERT_TRUE(signFor(folder, Request::kMethodPut).addFile(name, bytes(text), true, stored));
    }
    void deleteRemote(const std::string& name) {
        CloudFolder folder = otherDevice(key);
        ASSERT_TRUE(signFor(folder, Request::kMethodDelete).deleteFile(name));
    }
    std::vector<long> pendingGems() {
        std::vector<long> gems;
        for (const GemsTransactionDTO& t : transactions.allTransactions()) {
            gems.push_back(t.gems);
        }
        return gems;
    }
    double confirmedGems() { return UsersDAO().getUser("ana").getGems(); }

    LoginDTO record;
    std::string key;
    UsersDAO users;
    // Has to stay above the DAOs: they take its address, and members are built in the order of
    // declaration and destroyed in reverse.
    SQLDatabase database{DatabaseFiles::pathFor(DatabaseFiles::userDatabaseName("ana"))};
    UserComicsDAO comics{&database};
    UserNotesDAO notes{&database};
    SyncInfoDAO info{&database};
    GemsTransactionsDAO transactions{&database};
    std::unique_ptr<UserDataSynchronizer> sync;
};

TEST_F(SynchronizerTest, NewComicIsUploadedUnderItsCreatedValueAndKeepsTheServiceDate) {
    saveComic(1700000001, "{\"version\":2,\"t\":\"a b&c\"}");
    ASSERT_TRUE(run());
    std::vector<Json::Value> puts = sent("PUT", "/appsettings/" + key + "/usercomic_1700000001");
    ASSERT_EQ(1u, puts.size());
    EXPECT_EQ("{\"version\":2,\"t\":\"a b&c\"}", remoteText("usercomic_1700000001"));
    // The row takes the date the service gave the file, not the local time of the edit, so the two
    // sides compare equal on the next run.
    EXPECT_GE(rowDate("usercomic_1700000001"), SyncInfoDAO::kFirstServiceDate);
    EXPECT_EQ(remoteDate("usercomic_1700000001"), rowDate("usercomic_1700000001"));

    // Dates agree now: the next run sends no file.
    ASSERT_TRUE(server.reset());
    ASSERT_TRUE(run());
    EXPECT_TRUE(sent("PUT", "/appsettings/").empty());
    EXPECT_TRUE(sent("GET", "/usercomic_").empty());
}

// The stored date tells the two cases apart. Comic 11 has a service date from the first run, so
// its absence from the listing means it was deleted elsewhere. Comic 12 has no such date, so its
// absence means it still has to go up.
TEST_F(SynchronizerTest, ComicDeletedElsewhereIsDeletedHereAndANeverSynchronizedOneIsUploaded) {
    saveComic(11, "first");
    ASSERT_TRUE(run());
    deleteRemote("usercomic_11");
    saveComic(12, "second");
    ASSERT_TRUE(run());
    EXPECT_EQ(0, comics.getComic(11).created);
    EXPECT_EQ(-1, rowDate("usercomic_11"));
    EXPECT_EQ("second", remoteText("usercomic_12"));
    EXPECT_EQ(remoteDate("usercomic_12"), rowDate("usercomic_12"));
}

TEST_F(SynchronizerTest, TheLaterDateWinsInBothDirections) {
    ASSERT_TRUE(notes.updateNote(UserNoteDTO{21, "from here"}));
    ASSERT_TRUE(sync->setUserNoteNeedsSync(21));
    ASSERT_TRUE(run());

    // Writing the file again gives it a later date than the row kept from the first run, so the
    // next run downloads it. Marking the note further down moves the row ahead of the service
    // date, and the direction turns round.
    putRemote("usernote_21", "edited elsewhere");
    ASSERT_TRUE(run());
    EXPECT_EQ("edited elsewhere", notes.getNote(21).data);
    EXPECT_EQ(remoteDate("usernote_21"), rowDate("usernote_21"));

    ASSERT_TRUE(notes.updateNote(UserNoteDTO{21, "edited here"}));
    ASSERT_TRUE(sync->setUserNoteNeedsSync(21));
    ASSERT_TRUE(run());
    EXPECT_EQ("edited here", remoteText("usernote_21"));
    EXPECT_EQ(remoteDate("usernote_21"), rowDate("usernote_21"));
}

TEST_F(SynchronizerTest, WallpaperFileRegistersTheWallpaperWhichIsNeverDeletedHere) {
    putRemote("wallpaper_w42", "");
    ASSERT_TRUE(run());
    InventoryItemsDAO inventory(&database);
    EXPECT_TRUE(inventory.existsItem("w42"));
    EXPECT_TRUE(pendingGems().empty());  // owned without paying
    EXPECT_EQ(remoteDate("wallpaper_w42"), rowDate("wallpaper_w42"));

    // A comic with the same history would be deleted locally; an owned wallpaper stays in the
    // inventory.
    deleteRemote("wallpaper_w42");
    ASSERT_TRUE(run());
    EXPECT_TRUE(inventory.existsItem("w42"));
}

TEST_F(SynchronizerTest, OwnedWallpaperIsUploadedAsAnEmptyFileThatAnotherDeviceRegisters) {
    ASSERT_TRUE(sync->setWallpaperNeedsSync("3_meadow.png"));
    ASSERT_TRUE(run());
    std::vector<Json::Value> puts = sent("PUT", "/appsettings/" + key + "/wallpaper_3_meadow.png");
    ASSERT_EQ(1u, puts.size());
    EXPECT_EQ("", remoteText("wallpaper_3_meadow.png"));
    EXPECT_EQ(remoteDate("wallpaper_3_meadow.png"), rowDate("wallpaper_3_meadow.png"));
}

// A mark can outlive its record. The run has to pass over such an item without failing, or one
// lost record would block the uploads of the others. Row 31 keeps its 0, so it goes up if the
// record comes back.
TEST_F(SynchronizerTest, MarkedComicOrNoteWhoseRecordIsGoneIsSkippedAndTheOthersGoUp) {
    ASSERT_TRUE(sync->setUserComicNeedsSync(31));
    ASSERT_TRUE(sync->setUserNoteNeedsSync(32));
    saveComic(33, "kept");
    ASSERT_TRUE(run());
    EXPECT_TRUE(sent("PUT", "/usercomic_31").empty());
    EXPECT_TRUE(sent("PUT", "/usernote_32").empty());
    EXPECT_EQ("kept", remoteText("usercomic_33"));
    EXPECT_EQ(0, rowDate("usercomic_31"));  // still waiting for its record
}

// With 20 comics stored there is no room for another. The refused download must leave no sync row:
// a row with a service date and no comic would look up to date, and the file would not be fetched
// again once there is room. Hence two runs make two GETs.
TEST_F(SynchronizerTest, WithTwentyComicsADownloadedComicIsNotStoredAndFetchedAgain) {
    for (long created = 1; created <= 20; ++created) {
        ASSERT_TRUE(comics.insertComic(UserComicDTO{created, 0, "c"}));
    }
    putRemote("usercomic_99", "from the cloud");
    ASSERT_TRUE(run());
    ASSERT_TRUE(run());
    EXPECT_EQ(0, comics.getComic(99).created);
    EXPECT_EQ(-1, rowDate("usercomic_99"));
    EXPECT_EQ(2u, sent("GET", "/usercomic_99").size());
}

// After the prefix an id has to be a positive decimal number that fits and has nothing after it.
// "usercomic_5 " is the delicate one: a lenient parser would read 5 and overwrite the local comic
// 5.
TEST_F(SynchronizerTest, FilesWhoseNamesAreNoLocalIdAreLeftAlone) {
    ASSERT_TRUE(comics.insertComic(UserComicDTO{5, 0, "mine"}));
    for (const char* name : {"usercomic_abc", "usercomic_-5", "usercomic_0", "usernote_99999999999999999999",
                             "usercomic_5 ", "unknown_5", "usercomic_"}) {
        putRemote(name, "from elsewhere");
    }
    ASSERT_TRUE(run());
    EXPECT_EQ(1u, comics.allComics().size());
    EXPECT_EQ("mine", comics.getComic(5).data);
    EXPECT_TRUE(notes.allNotes().empty());
    EXPECT_TRUE(info.allItems().empty());
}

TEST_F(SynchronizerTest, SynchronizeDuringARunIsRefusedAndTheRunKeepsItsDelegate) {
    RecordingSyncDelegate first, second;
    ASSERT_TRUE(sync->synchronize(&first));
    EXPECT_EQ(UserDataSynchronizer::kStateRunning, sync->currentState());
    EXPECT_FALSE(sync->synchronize(&second));
    ASSERT_TRUE(testframes::frameUntil([&] { return first.ended(); }));
    // A few more frames give a late or repeated callback the chance to arrive before the counts
    // are checked.
    for (int i = 0; i < 5; ++i) {
        eng::Stage::instance()->frame(1.f / 60.f);
    }
    EXPECT_EQ(1, first.finished);
    EXPECT_EQ(0, second.started + second.finished + second.errors);
    EXPECT_EQ(UserDataSynchronizer::kStateIdle, sync->currentState());
    EXPECT_EQ(1u, sent("PUT", "/profiles/me/monetizations").size());
}

TEST_F(SynchronizerTest, GemReportWithNothingPendingRefreshesTheBalance) {
    ASSERT_TRUE(users.getUser("ana").setGems(3));
    ASSERT_TRUE(run());
    std::vector<Json::Value> reports = sent("PUT", "/profiles/me/monetizations");
    ASSERT_EQ(1u, reports.size());
    Json::Value body;
    ASSERT_TRUE(Json::Reader().parse(ServiceStandIn::body(reports[0]), body));
    EXPECT_EQ(0, body["gems"].asInt());
    EXPECT_EQ(0, body["coins"].asInt());
    // The local balance was set to 3, and the service's answer replaces it with 35 even though the
    // report carried 0 gems.
    EXPECT_DOUBLE_EQ(35, confirmedGems());
}

// Only the new balance in the answer shows that the service counted the report: an answer of 200 whose
// body does not read (a proxy's page, a cut body) keeps the gems for the next run instead of losing them.
TEST_F(SynchronizerTest, GemReportWhoseAnswerDoesNotReadKeepsItsTransactionsForTheNextRun) {
    ASSERT_EQ(1, transactions.insertTransaction(GemsTransactionDTO{-1, 5}));
    ASSERT_EQ(1, transactions.insertTransaction(GemsTransactionDTO{-1, -2}));
    ASSERT_TRUE(run());
    EXPECT_TRUE(pendingGems().empty());
    // The report carries the sum of the pending rows, 5 - 2 = 3, and the service adds it to its
    // 35, which gives 38.
    EXPECT_DOUBLE_EQ(38, confirmedGems());

    ASSERT_EQ(1, transactions.insertTransaction(GemsTransactionDTO{-1, 4}));
    // The three bodies are no JSON, a cut body, and valid JSON without the gems value. The run
    // still finishes, but the 4 stays pending and the balance stays at 38 until a readable answer
    // makes it 42.
    for (const char* body : {"garbage", "{\"gems\": [[[", "{\"coins\": 1}"}) {
        ASSERT_TRUE(server.fault(fault("PUT", "/es/api/profiles/me/monetizations", 200, body)));
        ASSERT_TRUE(run()) << body;
        EXPECT_EQ(std::vector<long>{4}, pendingGems()) << body;
        EXPECT_DOUBLE_EQ(38, confirmedGems()) << body;
    }
    ASSERT_TRUE(run());
    EXPECT_TRUE(pendingGems().empty());
    EXPECT_DOUBLE_EQ(42, confirmedGems());
}

TEST_F(SynchronizerTest, FailedGemReportEndsWithAnErrorKeepsTheTransactionsAndSkipsTheFiles) {
    Json::Value drop;
    drop["path"] = "/es/api/profiles/me/monetizations";
    drop["drop"] = true;
    // One fault answers with an error status and the other closes the connection without an
    // answer. Both must end the run before the file step, which is why the marked comic causes no
    // folder request.
    const Json::Value faults[] = {fault("PUT", "/es/api/profiles/me/monetizations", 500, "{}"), drop};
    ASSERT_EQ(1, transactions.insertTransaction(GemsTransactionDTO{-1, 9}));
    saveComic(31, "kept");
    for (const Json::Value& f : faults) {
        ASSERT_TRUE(server.reset());
        ASSERT_TRUE(server.fault(f));
        RecordingSyncDelegate delegate;
        ASSERT_TRUE(runToEnd(*sync, delegate));
        EXPECT_EQ(1, delegate.errors);
        EXPECT_EQ(0, delegate.finished);
        EXPECT_EQ(UserDataSynchronizer::kStateIdle, sync->currentState());
        EXPECT_EQ(std::vector<long>{9}, pendingGems());
        EXPECT_TRUE(sent("", "/appsettings/").empty());
    }
    EXPECT_DOUBLE_EQ(35, confirmedGems());
}

TEST_F(SynchronizerTest, FaultsInTheFileStepLoseNoLocalDataAndAreRetried) {
    saveComic(41, "a1");
    saveComic(42, "b1");
    ASSERT_TRUE(run());
    const std::string listing = "/es/api/appsettings/" + key;
    // Neither answer is a usable listing: one has an error status, the other is an object instead
    // of an array. Taking either for an empty folder would delete the synchronized comics here.
    for (const Json::Value& f : {fault("GET", listing, 500, "[]"), fault("GET", listing, 200, "{\"x\":1}")}) {
        deleteRemote("usercomic_41");  // would be deleted here on the strength of a good listing
        ASSERT_TRUE(server.fault(f));
        ASSERT_TRUE(run());
        EXPECT_EQ("a1", comics.getComic(41).data);
        EXPECT_GE(rowDate("usercomic_41"), SyncInfoDAO::kFirstServiceDate);
        putRemote("usercomic_41", "a1");
        // Uploading the file again gave it a new date. Copying that date to the row makes both
        // sides agree, so the second fault starts from the same state as the first.
        ASSERT_TRUE(info.updateSyncDate(SyncItem("usercomic_41", 0), remoteDate("usercomic_41")));
    }

    putRemote("usercomic_42", "b2");
    putRemote("usernote_43", "n");
    Json::Value drop;
    drop["method"] = "GET";
    drop["path"] = listing + "/usercomic_42";
    drop["drop"] = true;
    ASSERT_TRUE(server.fault(drop));
    // Keeping the old date after the lost download is what makes the retry work: the remote file
    // stays later than the row, so the next run fetches it again. Note 43 shows that the other
    // files of the run still get through.
    const long oldDate = rowDate("usercomic_42");
    ASSERT_TRUE(run());
    EXPECT_EQ("b1", comics.getComic(42).data);
    EXPECT_EQ(oldDate, rowDate("usercomic_42"));
    EXPECT_EQ("n", notes.getNote(43).data);
    ASSERT_TRUE(run());
    EXPECT_EQ("b2", comics.getComic(42).data);
    EXPECT_EQ(remoteDate("usercomic_42"), rowDate("usercomic_42"));
}

// A listing that reads but names an item's file without a date that reads says the file is there: the item
// is neither deleted here as gone from the folder (with its edit not yet uploaded) nor uploaded over it.
TEST_F(SynchronizerTest, AnItemListedWithADateThatDoesNotReadIsLeftAloneUntilAListingReads) {
    saveComic(51, "a1");
    saveComic(52, "b1");
    ASSERT_TRUE(run());
    // Three states meet one listing: 51 was synchronized and has a new edit, 52 agrees with the
    // service, and 53 has not been uploaded. An unreadable date for 51 or 53 must cause neither a
    // deletion nor an upload.
    saveComic(51, "a2");
    saveComic(53, "c1");  // never synchronised
    const std::string listing = "/es/api/appsettings/" + key;
    const long date52 = remoteDate("usercomic_52");
    for (const std::string& entry51 : {"[\"usercomic_51\", \"x\"]", "[\"usercomic_51\"]",
                                       "[\"usercomic_51\", \"99999999999999999999\", 1]"}) {
        const std::string body =
            "[" + entry51 + ", [\"usercomic_52\", " + std::to_string(date52) + "], [\"usercomic_53\", null]]";
        ASSERT_TRUE(server.fault(fault("GET", listing, 200, body)));
        ASSERT_TRUE(run()) << body;
        EXPECT_EQ("a2", comics.getComic(51).data) << body;
        EXPECT_EQ("b1", comics.getComic(52).data) << body;
        EXPECT_EQ("c1", comics.getComic(53).data) << body;
        EXPECT_EQ("a1", remoteText("usercomic_51")) << body;
        EXPECT_EQ(-1, remoteDate("usercomic_53")) << body;
    }
    // The fault is used up, so this run gets the real listing: the waiting edit of 51 goes up, and
    // so does 53, which the folder does not hold.
    ASSERT_TRUE(run());
    EXPECT_EQ("a2", remoteText("usercomic_51"));
    EXPECT_EQ("c1", remoteText("usercomic_53"));
    EXPECT_EQ(remoteDate("usercomic_51"), rowDate("usercomic_51"));
}

// Covers an upload that overlaps a save. If the run simply wrote the service date to the row when
// the upload ended, the newer mark would be lost and the edit would look synchronized.
TEST_F(SynchronizerTest, EditSavedWhileItsUploadIsOnTheWayIsUploadedByTheNextRun) {
    const std::string listing = "/es/api/appsettings/" + key;
    for (bool synchronizedBefore : {false, true}) {
        SCOPED_TRACE(synchronizedBefore ? "synchronised before" : "never synchronised");
        const long created = synchronizedBefore ? 62 : 61;
        const std::string name = "usercomic_" + std::to_string(created);
        saveComic(created, "v1");
        if (synchronizedBefore) {
            ASSERT_TRUE(run());
            saveComic(created, "v2");
        }
        const std::string sentText = synchronizedBefore ? "v2" : "v1";
        ASSERT_TRUE(server.reset());
        Json::Value slowPut;
        slowPut["method"] = "PUT";
        slowPut["path"] = listing + "/" + name;
        slowPut["delay"] = 0.5;
        // The request still reaches the service after the delay, so the upload succeeds; the delay
        // just leaves time to save the edit in between.
        slowPut["pass"] = true;
        ASSERT_TRUE(server.fault(slowPut));

        RecordingSyncDelegate delegate;
        ASSERT_TRUE(sync->synchronize(&delegate));
        ASSERT_TRUE(testframes::frameUntil([&] { return !sent("PUT", "/" + name).empty(); }));
        saveComic(created, "edited");  // while the upload waits for its answer
        ASSERT_TRUE(testframes::frameUntil([&] { return delegate.ended(); }));
        ASSERT_EQ(1, delegate.finished);
        EXPECT_EQ(sentText, remoteText(name));
        // The service holds the text that was sent, while the row stays ahead of the remote date.
        // By the rule that the later date wins, the next run uploads the edit.
        EXPECT_GT(rowDate(name), remoteDate(name));

        ASSERT_TRUE(run());
        EXPECT_EQ("edited", remoteText(name));
        EXPECT_EQ("edited", comics.getComic(created).data);
        EXPECT_EQ(remoteDate(name), rowDate(name));
    }
}

// The service has no copy of this comic, so there is nothing to delete there. The run removes the
// sync row and sends neither a PUT nor a DELETE.
TEST_F(SynchronizerTest, LocalOnlyItemDeletedBeforeItsFirstSynchronizationIsJustDropped) {
    saveComic(51, "short-lived");
    ASSERT_TRUE(comics.deleteComic(51));
    ASSERT_TRUE(sync->setUserComicNeedsDelete(51));
    ASSERT_TRUE(run());
    EXPECT_EQ(-1, rowDate("usercomic_51"));
    EXPECT_TRUE(sent("PUT", "/appsettings/").empty());
    EXPECT_TRUE(sent("DELETE", "/appsettings/").empty());
}

TEST_F(SynchronizerTest, OneRunPerUserAcrossSynchronizersAndTheRefusedCallerHearsAnError) {
    ASSERT_EQ(1, transactions.insertTransaction(GemsTransactionDTO{-1, 6}));
    std::unique_ptr<UserDataSynchronizer> other = sync->copy();
    RecordingSyncDelegate first, second;
    ASSERT_TRUE(sync->synchronize(&first));
    // The copy belongs to the same user, so the lease refuses it. Two runs together could both
    // report the 6 gems; with a single report the balance is 35 + 6 = 41.
    EXPECT_FALSE(other->synchronize(&second));
    EXPECT_TRUE(SyncRunLease::isHeld("ana"));
    ASSERT_TRUE(testframes::frameUntil([&] { return first.ended() && second.ended(); }));
    EXPECT_EQ(1, first.finished);
    EXPECT_EQ(1, second.errors);
    EXPECT_EQ(0, second.started);
    EXPECT_EQ(1u, sent("PUT", "/profiles/me/monetizations").size());
    EXPECT_DOUBLE_EQ(41, confirmedGems());
    EXPECT_FALSE(SyncRunLease::isHeld("ana"));
}

TEST_F(SynchronizerTest, RunIsOverBeforeTheDelegateHearsOfIt) {
    RecordingSyncDelegate first, second;
    bool restarted = false;
    // Starts a run from inside the end callback. This works because the state and the lease are
    // released before the delegate is called; otherwise the new run would be refused.
    first.onEnd = [&](UserDataSynchronizer* s) { restarted = s->synchronize(&second); };
    ASSERT_TRUE(sync->synchronize(&first));
    ASSERT_TRUE(testframes::frameUntil([&] { return second.ended(); }));
    EXPECT_TRUE(restarted);
    EXPECT_EQ(1, second.finished);
}

TEST_F(SynchronizerTest, CancelledRunEndsQuietlyButSettlesTheReportItSent) {
    ASSERT_EQ(1, transactions.insertTransaction(GemsTransactionDTO{-1, 2}));
    RecordingSyncDelegate cancelled, next;
    ASSERT_TRUE(sync->synchronize(&cancelled));
    // The first cancel stops the run and the second finds nothing to stop. The state is idle at
    // once, but the lease is held until the gem report that was already sent is settled.
    EXPECT_TRUE(sync->cancelSynchronization());
    EXPECT_FALSE(sync->cancelSynchronization());
    EXPECT_EQ(UserDataSynchronizer::kStateIdle, sync->currentState());
    ASSERT_TRUE(testframes::frameUntil([] { return !SyncRunLease::isHeld("ana"); }));
    // The service counted the report, so the transactions must not be reported again.
    EXPECT_TRUE(pendingGems().empty());
    // The late answer is still applied: 35 + 2 = 37 and the pending row is gone. The next report
    // therefore carries 0 gems, so the 2 are not counted twice.
    EXPECT_DOUBLE_EQ(37, confirmedGems());
    ASSERT_TRUE(runToEnd(*sync, next));
    EXPECT_EQ(1, next.finished);
    EXPECT_EQ(1, cancelled.started);
    EXPECT_EQ(0, cancelled.finished + cancelled.errors);
    std::vector<Json::Value> reports = sent("PUT", "/profiles/me/monetizations");
    ASSERT_EQ(2u, reports.size());
    EXPECT_NE(std::string::npos, ServiceStandIn::body(reports[1]).find("\"gems\":0"));
}

TEST_F(SynchronizerTest, NoRunStartsWhileAnEarlierReportOfTheUserIsUnsettled) {
    Json::Value stall;
    stall["path"] = "/es/api/profiles/me/monetizations";
    stall["stall"] = true;
    ASSERT_TRUE(server.fault(stall));
    ASSERT_EQ(1, transactions.insertTransaction(GemsTransactionDTO{-1, 5}));
    RecordingSyncDelegate first, second, third;
    ASSERT_TRUE(sync->synchronize(&first));
    ASSERT_TRUE(testframes::frameUntil([&] { return !sent("PUT", "/profiles/me/monetizations").empty(); }));
    // Destroying the old synchronizer does not free the lease, because its report is still
    // unanswered. A new run now could send the same 5 gems again, so it ends with an error.
    sync = std::make_unique<UserDataSynchronizer>("ana", record.accessToken);  // the old one goes
    EXPECT_FALSE(sync->synchronize(&second));
    ASSERT_TRUE(testframes::frameUntil([&] { return second.ended(); }));
    EXPECT_EQ(1, second.errors);

    ASSERT_TRUE(server.reset());  // the stalled report closes unanswered
    ASSERT_TRUE(testframes::frameUntil([] { return !SyncRunLease::isHeld("ana"); }));
    // No answer came, so the 5 stays pending and the old delegate hears nothing. The next run
    // reports it, and 35 + 5 gives 40.
    EXPECT_EQ(std::vector<long>{5}, pendingGems());
    EXPECT_EQ(0, first.finished + first.errors);
    ASSERT_TRUE(runToEnd(*sync, third));
    EXPECT_EQ(1, third.finished);
    EXPECT_TRUE(pendingGems().empty());
    EXPECT_DOUBLE_EQ(40, confirmedGems());
}

TEST_F(SynchronizerTest, DestroyedDuringTheFileStepStopsItsWorkerWithoutCallbacks) {
    Json::Value stall;
    stall["method"] = "GET";
    stall["path"] = "/es/api/appsettings/" + key;
    stall["stall"] = true;
    ASSERT_TRUE(server.fault(stall));
    saveComic(61, "local");
    RecordingSyncDelegate delegate;
    ASSERT_TRUE(sync->synchronize(&delegate));
    // The recorded listing request shows that the run is past the gem report and that its worker
    // is waiting on the stalled answer.
    ASSERT_TRUE(testframes::frameUntil([&] { return !sent("GET", "/appsettings/").empty(); }));
    EXPECT_EQ(1, UserDataSynchronizer::runningWorkers());
    sync.reset();  // must not wait for the stalled listing
    ASSERT_TRUE(testframes::frameUntil([] { return UserDataSynchronizer::runningWorkers() == 0; }));
    // One more frame would deliver a callback that was already queued; the delegate must still
    // hear nothing after the synchronizer is gone.
    eng::Stage::instance()->frame(1.f / 60.f);
    EXPECT_EQ(0, delegate.finished + delegate.errors);
    EXPECT_EQ("local", comics.getComic(61).data);
    EXPECT_FALSE(SyncRunLease::isHeld("ana"));
}

TEST_F(SynchronizerTest, WithoutACloudFolderTheRunReportsGemsAndTouchesNoFile) {
    sync->linkCloudFolder("");
    // The marked comic gives the file step something to send, so the lack of folder requests means
    // the step was left out.
    saveComic(71, "x");
    ASSERT_TRUE(run());
    EXPECT_EQ(1u, sent("PUT", "/profiles/me/monetizations").size());
    EXPECT_TRUE(sent("", "/appsettings/").empty());
}

}  // namespace
