/*
 * Checks the SQL layer against real SQLite files: schema creation and change, inserts, updates,
 * selects, cursors and observers, along with the value and row types that carry data between them.
 * Most tests share a fixture that opens a fresh database and creates the table PlayersTable
 * describes. Data goes into an SQLValueSet keyed by field, is written through the table, and comes
 * back by select or cursor. The value, value set and query builder tests need no database at all.
 */
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "StorageTestSupport.h"
#include "storage/SQLCursor.h"
#include "storage/SQLDatabase.h"
#include "storage/SQLQueryBuilder.h"
#include "storage/SQLTable.h"
#include "storage/SQLTableObserver.h"

namespace {

// players (id integer primary key, name text, score real, avatar blob)
class PlayersTable : public SQLTable {
public:
    // The two options let a test lay a different declaration over the "players" table already in
    // the file: withLevel adds a fifth column and scoreType changes a declared type. The schema
    // tests create their mismatches this way.
    explicit PlayersTable(SQLDatabase* db, bool withLevel = false, SQLFieldType scoreType = kSQLFieldTypeReal)
        : SQLTable(db, "players"),
          id("id", kSQLFieldTypeInteger, true, false),
          name("name", kSQLFieldTypeText, false, false),
          score("score", scoreType, false, false),
          avatar("avatar", kSQLFieldTypeBlob, false, false),
          level("level", kSQLFieldTypeInteger, false, false) {
        // The level field is constructed in either case but joins the declared columns only with
        // withLevel, so a test can still use it as a key for a column the table lacks.
        fields_ = {id, name, score, avatar};
        if (withLevel) {
            fields_.push_back(level);
        }
    }
    const std::vector<SQLField>& fields() const override { return fields_; }

    SQLField id, name, score, avatar, level;

private:
    std::vector<SQLField> fields_;
};

class SQLLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        db_.reset(new SQLDatabase(dir_.file("players.db")));
        ASSERT_TRUE(db_->open());
        table_.reset(new PlayersTable(db_.get()));
        ASSERT_TRUE(table_->create());
    }
    void TearDown() override {
        // The table was built on a raw pointer to the database, so it is dropped before the
        // connection closes.
        table_.reset();
        db_->close();
    }
    // Leaves avatar unset, so a row inserted from this set holds NULL there.
    SQLValueSet player(long long id, const char* name, double score) {
        SQLValueSet values;
        values[table_->id] = id;
        values[table_->name] = name;
        values[table_->score] = score;
        return values;
    }
    std::vector<SQLValueSet> allRows() {
        std::vector<SQLValueSet> rows;
        EXPECT_TRUE(table_->select(true, rows));
        return rows;
    }

    // Members are destroyed in reverse order, so the scratch directory object outlives the
    // connection to the file inside it.
    ScratchDir dir_;
    std::unique_ptr<SQLDatabase> db_;
    std::unique_ptr<PlayersTable> table_;
};

class RecordingObserver : public SQLTableObserver {
public:
    void onSQLTableInsert(const std::string& t) override { events.push_back("insert " + t); }
    void onSQLTableUpdate(const std::string& t) override { events.push_back("update " + t); }
    void onSQLTableDelete(const std::string& t) override { events.push_back("delete " + t); }
    // One list for the three kinds of event, so a test can check their order relative to each
    // other as well as their number.
    std::vector<std::string> events;
};

}  // namespace

TEST_F(SQLLayerTest, CreateWritesTheDeclaredDDL) {
    EXPECT_TRUE(table_->exists());
    EXPECT_EQ(storedDDL(db_->connection(), "players"),
              "CREATE TABLE players (id integer primary key, name text, score real, avatar blob)");
    EXPECT_TRUE(table_->checkSchema());
}

TEST_F(SQLLayerTest, InsertAndReplaceFollowTheRowIdRules) {
    long long rowId = 0;
    ASSERT_TRUE(table_->insert(false, player(7, "ana", 2.5), rowId));
    EXPECT_EQ(rowId, 7);

    rowId = 0;
    // The id 7 is taken, so the statement prepares but fails when it runs. That kind of failure
    // sets the row id to -1, unlike the failed prepare at the end of this test.
    EXPECT_FALSE(table_->insert(false, player(7, "bob", 1.0), rowId));
    EXPECT_EQ(rowId, -1);

    SQLValueSet onlyName;
    onlyName[table_->id] = 7;
    onlyName[table_->name] = "carla";
    ASSERT_TRUE(table_->insert(true, onlyName, rowId));
    std::vector<SQLValueSet> rows = allRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][table_->name].getText(), "carla");
    // Columns the replace did not name are NULL now and read back as zero.
    EXPECT_EQ(rows[0][table_->score].getFloat(), 0.0);

    // A failed prepare (unknown column) leaves the out row id alone.
    SQLValueSet bad;
    bad[SQLField("nope", kSQLFieldTypeInteger, false)] = 1;
    // 42 is a marker no insert here would produce, so finding it afterwards shows that the out
    // parameter was not written.
    rowId = 42;
    EXPECT_FALSE(table_->insert(false, bad, rowId));
    EXPECT_EQ(rowId, 42);
}

TEST_F(SQLLayerTest, NullTextAndBlobReadBackAsEmptyValues) {
    SQLValueSet values;
    values[table_->id] = 1;
    ASSERT_TRUE(table_->insert(false, values));
    std::vector<SQLValueSet> rows = allRows();
    ASSERT_EQ(rows.size(), 1u);
    // A NULL column is still present in the row and counts as having data; it just reads as empty
    // text. Code that needs to tell NULL from "" cannot do so from the selected row through these
    // calls.
    ASSERT_TRUE(rows[0].has("name"));
    EXPECT_TRUE(rows[0][table_->name].hasData());
    EXPECT_EQ(rows[0][table_->name].getText(), "");
    EXPECT_EQ(rows[0][table_->avatar].getBlob().getDataLength(), 0);
}

TEST_F(SQLLayerTest, BlobRoundTripsItsBytes) {
    // The zero byte in third place would cut the data to two bytes if it were ever handled as a C
    // string.
    const unsigned char bytes[] = {0xff, 0xd8, 0x00, 0x10, 0xff, 0xd9};
    SQLValueSet values = player(1, "ana", 1.0);
    values[table_->avatar] = SQLBlob(bytes, sizeof(bytes));
    ASSERT_TRUE(table_->insert(false, values));
    std::vector<SQLValueSet> rows = allRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][table_->avatar].getBlob().toVector(), std::vector<unsigned char>(bytes, bytes + 6));
}

TEST_F(SQLLayerTest, UpdateNeedsKeysAndValuesAndJoinsKeysWithAnd) {
    ASSERT_TRUE(table_->insert(false, player(1, "ana", 1.0)));
    ASSERT_TRUE(table_->insert(false, player(2, "ana", 1.0)));
    SQLValueSet keys, values, empty;
    keys[table_->id] = 2;
    keys[table_->name] = "ana";
    values[table_->score] = 9.0;
    // An update without keys would reach every row, and one without values would have nothing to
    // assign, so both are refused.
    EXPECT_FALSE(table_->update(empty, values));
    EXPECT_FALSE(table_->update(keys, empty));
    ASSERT_TRUE(table_->update(keys, values));
    std::vector<SQLValueSet> rows = allRows();
    ASSERT_EQ(rows.size(), 2u);
    // Both rows are named "ana", so keys joined with "or" would have changed row 1 too. With "and"
    // only id 2 matches and gets 9.0, while id 1 keeps 1.0.
    for (SQLValueSet& row : rows) {
        EXPECT_EQ(row[table_->score].getFloat(), row[table_->id].getInt() == 2 ? 9.0 : 1.0);
    }
}

TEST_F(SQLLayerTest, SelectAndRemoveByWhereSet) {
    std::vector<SQLValueSet> rows;
    // Finding no rows is a success with an empty result; false is kept for errors.
    EXPECT_TRUE(table_->select(true, rows));
    EXPECT_TRUE(rows.empty());

    ASSERT_TRUE(table_->insert(false, player(1, "ana", 1.0)));
    ASSERT_TRUE(table_->insert(false, player(2, "bob", 1.0)));
    SQLValueSet where;
    where[table_->name] = "bob";
    ASSERT_TRUE(table_->select(true, where, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][table_->id].getInt(), 2);

    // An empty condition set is refused, so a forgotten condition cannot empty the table. Clearing
    // it on purpose goes through purge.
    EXPECT_FALSE(table_->remove(SQLValueSet()));
    ASSERT_TRUE(table_->remove(SQLValue(table_->name, "ana")));
    EXPECT_EQ(table_->count(), 1);
}

TEST(SQLValueTest, SettersOfAnotherTypeLeaveTheSlotEmpty) {
    SQLField integer("i", kSQLFieldTypeInteger, false);
    SQLField real("r", kSQLFieldTypeReal, false);
    SQLField text("t", kSQLFieldTypeText, false);

    SQLValue a(integer);
    // The field fixes the type of a value. A double given to an integer field is not converted to
    // 2 but leaves the value without data, and reading it gives 0.
    a = 2.5;
    EXPECT_FALSE(a.hasData());
    EXPECT_EQ(a.getInt(), 0);
    a = "7";
    EXPECT_FALSE(a.hasData());

    SQLValue b(real);
    // Even a widening from int to real is not made: the value reads 0.0, so callers must write
    // 3.0.
    b = 3;
    EXPECT_EQ(b.getFloat(), 0.0);

    SQLValue c(text);
    c = 5L;
    EXPECT_FALSE(c.hasData());
    // The cast selects the const char* overload. A null pointer counts as data and becomes empty
    // text, unlike the mismatched number just before it.
    c = static_cast<const char*>(nullptr);
    EXPECT_TRUE(c.hasData());
    EXPECT_EQ(c.getText(), "");

    struct Case {
        SQLValue value;
        long long expected;
    };
    SQLValue fromInt(integer), fromUnsigned(integer), fromBool(integer), fromLongLong(integer);
    fromInt = -5;
    // The largest unsigned 32-bit number would come back as -1 if it passed through a signed int
    // on the way to 64 bits.
    fromUnsigned = 4294967295u;
    fromBool = true;
    fromLongLong = 1LL << 40;
    for (const Case& c2 : {Case{fromInt, -5}, Case{fromUnsigned, 4294967295LL}, Case{fromBool, 1},
                           Case{fromLongLong, 1LL << 40}}) {
        EXPECT_EQ(c2.value.getInt(), c2.expected);
    }
}

TEST(SQLValueTest, RendersNumbersWithoutABufferLimit) {
    SQLValue real(SQLField("r", kSQLFieldTypeReal, false));
    real = 1e300;
    std::string text = real.getDataAsString();
    // Written out in full, 1e300 has 301 digits, a point and six decimals, 308 characters in all,
    // so a small fixed buffer would cut it short.
    EXPECT_GT(text.size(), 300u);
    EXPECT_EQ(text.substr(text.size() - 7), ".000000");

    SQLValue integer(SQLField("i", kSQLFieldTypeInteger, false));
    // The smallest 64-bit number is written as a subtraction because 9223372036854775808 does not
    // fit in long long before the minus sign applies.
    integer = -9223372036854775807LL - 1;
    EXPECT_EQ(integer.getDataAsString(), "-9223372036854775808");
    EXPECT_EQ(SQLValue(SQLField("b", kSQLFieldTypeBlob, false)).getDataAsString(), "");
}

TEST(SQLQueryBuilderTest, BuildsTheListingTexts) {
    // A nullptr closes each list of column names, and a select with no names becomes "*". The
    // leading flag means distinct in select and ascending in orderBy. The trailing space is part
    // of the expected text.
    EXPECT_EQ(SQLQueryBuilder()
                  .select(true, nullptr)
                  .from("users")
                  .orderBy(false, "lastSessionDate", nullptr)
                  .build()
                  .asString(),
              "select distinct * from users order by lastSessionDate desc ");
    // The direction is written once, after the last column. In SQL it applies to b alone, and a
    // sorts ascending because that is the default.
    EXPECT_EQ(SQLQueryBuilder()
                  .select(false, "a", "b", nullptr)
                  .from("t")
                  .orderBy(true, "a", "b", nullptr)
                  .build()
                  .asString(),
              "select a, b from t order by a, b asc ");

    SQLField name("name", kSQLFieldTypeText, false);
    SQLField n("n", kSQLFieldTypeInteger, false);
    SQLField blob("b", kSQLFieldTypeBlob, false);
    SQLValueSet set;
    set[name] = "o'hara";
    set[n] = 3;
    // The set lists n before name because it keeps its columns in name order, not in the order
    // they were assigned, and the quote in o'hara is doubled. Text given to the integer field n
    // leaves the condition without a value, so nothing follows the operator.
    EXPECT_EQ(SQLQueryBuilder()
                  .update("t")
                  .set(set)
                  .where(SQLQueryCondition(kSQLConditionGreaterOrEqual, SQLValue(n, "x")))
                  .build()
                  .asString(),
              "update t set n = 3, name = 'o''hara' where n >=  ");
    SQLValue three(n);
    three = 3;
    // A condition on a blob field without data adds neither a name nor an operator, only the
    // connecting "or" and spaces.
    EXPECT_EQ(SQLQueryBuilder()
                  .delete_()
                  .from("t")
                  .where(SQLQueryCondition(kSQLConditionNotEqual, three))
                  .or_(SQLQueryCondition(kSQLConditionEqual, SQLValue(blob)))
                  .build()
                  .asString(),
              "delete from t where n <> 3 or  ");
}

TEST_F(SQLLayerTest, FixSchemaAddsNewColumnsAndKeepsRows) {
    ASSERT_TRUE(table_->insert(false, player(1, "ana", 1.0)));
    PlayersTable grown(db_.get(), true);
    // The file has four columns and this declaration has five. A column that is absent is reported
    // apart from one whose type differs, which the second half of the test shows.
    EXPECT_EQ(grown.checkField(grown.level), SQLTable::kFieldMissing);
    EXPECT_FALSE(grown.checkSchema());
    grown.fixSchema();
    EXPECT_TRUE(grown.checkSchema());
    EXPECT_EQ(grown.count(), 1);

    // The level column exists by now, so the type of score, real in the file and integer here, is
    // the only mismatch left.
    PlayersTable retyped(db_.get(), true, kSQLFieldTypeInteger);
    EXPECT_EQ(retyped.checkField(retyped.score), SQLTable::kFieldDiffers);
    EXPECT_FALSE(retyped.checkSchema());
}

TEST_F(SQLLayerTest, MigrateSchemaKeepsRowsAndTheExactDDL) {
    ASSERT_TRUE(table_->insert(false, player(1, "ana", 1.0)));
    ASSERT_TRUE(table_->insert(false, player(2, "bob", 2.0)));
    // Combines a new column with a changed type, so the migration has to rebuild the table and
    // carry both rows across.
    PlayersTable retyped(db_.get(), true, kSQLFieldTypeInteger);
    ASSERT_TRUE(retyped.migrateSchema());
    EXPECT_TRUE(retyped.checkSchema());
    EXPECT_EQ(storedDDL(db_->connection(), "players"), asStoredDDL(retyped.createStatement()));
    // The working table of the migration must not remain; storedDDL gives "" for a table that is
    // not there.
    EXPECT_EQ(storedDDL(db_->connection(), "players__migrating"), "");
    std::vector<SQLValueSet> rows;
    ASSERT_TRUE(retyped.select(true, rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][retyped.name].getText(), "bob");
    // The 2.0 written under the real column reads as the integer 2 under the new declaration.
    EXPECT_EQ(rows[1][retyped.score].getInt(), 2);
}

TEST_F(SQLLayerTest, FailedMigrationRollsBackAndKeepsTheTable) {
    ASSERT_TRUE(table_->insert(false, player(1, "ana", 1.0)));
    ASSERT_TRUE(table_->insert(false, player(2, "ana", 2.0)));
    // Making name the primary key cannot hold two "ana" rows: the copy fails.
    class ByName : public PlayersTable {
    public:
        explicit ByName(SQLDatabase* db) : PlayersTable(db) {
            fields_ = {SQLField("id", kSQLFieldTypeInteger, false, false),
                       SQLField("name", kSQLFieldTypeText, true, false)};
        }
        const std::vector<SQLField>& fields() const override { return fields_; }
        // PlayersTable keeps its own fields_ private, so this is a separate list of the same name.
        // That is why fields() is overridden again: the inherited one would return the four
        // original columns.
        std::vector<SQLField> fields_;
    } byName(db_.get());
    const std::string before = storedDDL(db_->connection(), "players");
    // The second "ana" breaks the new primary key partway through the copy. The stored declaration
    // and both rows must then be just as they were before the attempt.
    EXPECT_FALSE(byName.migrateSchema());
    EXPECT_EQ(storedDDL(db_->connection(), "players"), before);
    EXPECT_EQ(table_->count(), 2);
}

TEST(SQLTableErrorTest, ChecksOnAClosedDatabaseReportFailureNotAMissingColumn) {
    // SQLite creates a missing file but not a missing directory, so this open is bound to fail.
    SQLDatabase closed("/nonexistent-dir/never.db");
    EXPECT_FALSE(closed.open());
    PlayersTable table(&closed);
    // A check that could not run has its own result. Reported as a missing column, it could lead a
    // caller to add one that already exists.
    EXPECT_EQ(table.checkField(table.id), SQLTable::kFieldCheckFailed);
    EXPECT_EQ(table.checkSchemaState(), SQLTable::SchemaState::kCheckFailed);
    EXPECT_FALSE(table.exists());
    EXPECT_FALSE(table.insert(false, SQLValueSet()));
    EXPECT_FALSE(closed.close());
}

TEST_F(SQLLayerTest, ObserversAreRegisteredOnceAndDropped) {
    RecordingObserver observer;
    table_->addObserver(&observer);
    table_->addObserver(&observer);
    ASSERT_TRUE(table_->insert(false, player(1, "ana", 1.0)));
    // The second registration is ignored, so one insert gives one event, not two.
    EXPECT_EQ(observer.events, std::vector<std::string>{"insert players"});

    table_->removeObserver(&observer);
    // Removing the last observer leaves the database with none for this table, and the insert that
    // follows must add no event.
    EXPECT_FALSE(db_->hasObservers("players"));
    ASSERT_TRUE(table_->insert(false, player(2, "bob", 1.0)));
    EXPECT_EQ(observer.events.size(), 1u);
}

TEST_F(SQLLayerTest, ChangesReachObserversOncePerRowInOrderAfterTheStep) {
    // The observer reads the table from inside its callback, which SQLite would forbid inside the
    // update hook itself.
    class ReadingObserver : public RecordingObserver {
    public:
        explicit ReadingObserver(PlayersTable* t) : table(t) {}
        void onSQLTableDelete(const std::string& t) override {
            RecordingObserver::onSQLTableDelete(t);
            // Records what the table holds at the moment of the callback, which shows when the
            // callbacks run.
            counts.push_back(table->count());
        }
        PlayersTable* table;
        std::vector<long long> counts;
    } observer(table_.get());
    ASSERT_TRUE(table_->insert(false, player(1, "ana", 1.0)));
    ASSERT_TRUE(table_->insert(false, player(2, "bob", 1.0)));
    // Registered only after the two inserts, so the events checked below start with the update.
    table_->addObserver(&observer);

    SQLValueSet keys, values;
    keys[table_->id] = 1;
    values[table_->score] = 3.0;
    ASSERT_TRUE(table_->update(keys, values));
    ASSERT_TRUE(table_->purge());
    EXPECT_EQ(observer.events,
              (std::vector<std::string>{"update players", "delete players", "delete players"}));
    // Both counts are 0, so the two delete events came after the whole statement had finished.
    // Delivered row by row, the first callback would have seen one row left.
    EXPECT_EQ(observer.counts, (std::vector<long long>{0, 0}));
    table_->removeObserver(&observer);
}

TEST_F(SQLLayerTest, WaitsForALockHeldByAnotherConnection) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(dir_.file("players.db").c_str(), &other), SQLITE_OK);
    // An immediate transaction takes the write lock at once, before any write, so the insert below
    // meets a busy database.
    ASSERT_TRUE(rawExec(other, "begin immediate"));
    // The lock is released from a second thread because the insert blocks this one for about 200
    // milliseconds.
    std::thread releaser([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        rawExec(other, "commit");
    });
    EXPECT_TRUE(table_->insert(false, player(1, "ana", 1.0)));
    // Joined before the handle is closed, since the other thread still uses it for the commit.
    releaser.join();
    sqlite3_close(other);
    EXPECT_EQ(table_->count(), 1);
}

TEST(SQLDatabaseTest, DestroyingAnOpenDatabaseRemovesTheHook) {
    ScratchDir dir;
    RecordingObserver observer;
    {
        SQLDatabase db(dir.file("a.db"));
        ASSERT_TRUE(db.open());
        PlayersTable table(&db);
        ASSERT_TRUE(table.create());
        // The observer is left registered and the database is never closed by hand, so the
        // destructors alone must end the link. The table was declared after the database and is
        // destroyed first.
        table.addObserver(&observer);
        ASSERT_TRUE(db.vacuum());
    }
    SQLDatabase again(dir.file("a.db"));
    ASSERT_TRUE(again.open());
    PlayersTable table(&again);
    EXPECT_TRUE(table.exists());
    EXPECT_TRUE(again.close());
}

TEST_F(SQLLayerTest, TwoThreadsOnOneConnectionEachHearTheirOwnChanges) {
    // The synchroniser uses one connection from two threads; each change reaches the observers on
    // the thread whose statement made it.
    class PerThreadObserver : public SQLTableObserver {
    public:
        void onSQLTableInsert(const std::string&) override {
            // Both writer threads enter this callback, so the shared map needs the lock.
            std::lock_guard<std::mutex> lock(mutex);
            ++inserts[std::this_thread::get_id()];
        }
        void onSQLTableUpdate(const std::string&) override {}
        void onSQLTableDelete(const std::string&) override {}
        std::mutex mutex;
        std::map<std::thread::id, int> inserts;
    } observer;
    table_->addObserver(&observer);
    // The ids run from 0 to 99 and from 1000 to 1099, so the two writers never collide on the
    // primary key.
    auto writer = [this](long long first) {
        for (long long id = first; id < first + 100; ++id) {
            EXPECT_TRUE(table_->insert(false, player(id, "t", 1.0)));
        }
    };
    std::thread a(writer, 0), b(writer, 1000);
    // The ids are read before the joins, because a joined std::thread only returns the empty id.
    std::thread::id idA = a.get_id(), idB = b.get_id();
    a.join();
    b.join();
    table_->removeObserver(&observer);
    EXPECT_EQ(table_->count(), 200);
    EXPECT_EQ(observer.inserts[idA], 100);
    EXPECT_EQ(observer.inserts[idB], 100);
    // Exactly two entries: no change was reported from a third thread. The map can be read without
    // the lock here because both writers have been joined.
    EXPECT_EQ(observer.inserts.size(), 2u);
}

TEST_F(SQLLayerTest, AKeptInsertFollowsTheTableThroughASchemaChange) {
    long long rowId = 0;
    // Later inserts naming the same columns can reuse the statement made by this one, which is
    // what the schema changes below put to the test.
    ASSERT_TRUE(table_->insert(false, player(1, "ana", 1.0), rowId));
    // The table is recreated without two of the columns the kept insert names: the insert fails
    // as a fresh prepare would, leaving the row id alone.
    ASSERT_TRUE(rawExec(db_->connection(), "drop table players"));
    ASSERT_TRUE(rawExec(db_->connection(), "create table players (id integer primary key)"));
    // Tells the two kinds of failure apart: a failed prepare leaves 42, while a statement that
    // fails as it runs gives -1.
    rowId = 42;
    EXPECT_FALSE(table_->insert(false, player(2, "bob", 2.0), rowId));
    EXPECT_EQ(rowId, 42);
    // Recreated as declared, the same insert works again and lands in the new table.
    ASSERT_TRUE(table_->drop());
    ASSERT_TRUE(table_->create());
    ASSERT_TRUE(table_->insert(false, player(3, "carla", 3.0), rowId));
    EXPECT_EQ(rowId, 3);
    std::vector<SQLValueSet> rows = allRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][table_->name].getText(), "carla");
    // A column added under the kept insert keeps it working and leaves the new column NULL.
    ASSERT_TRUE(rawExec(db_->connection(), "alter table players add column level integer"));
    ASSERT_TRUE(table_->insert(false, player(4, "dan", 4.0), rowId));
    EXPECT_EQ(rowId, 4);
    EXPECT_EQ(table_->count(), 2);
}

TEST_F(SQLLayerTest, KeptInsertsStartAfreshOnAReopenedConnection) {
    ASSERT_TRUE(table_->insert(false, player(1, "ana", 1.0)));
    // A prepared statement belongs to its connection, so any kept one has to be finalized for this
    // close and prepared again after the reopening.
    ASSERT_TRUE(db_->close());
    ASSERT_TRUE(db_->open());
    long long rowId = 0;
    ASSERT_TRUE(table_->insert(false, player(2, "bob", 1.0), rowId));
    EXPECT_EQ(rowId, 2);
    EXPECT_EQ(table_->count(), 2);
    // A replace and an insert of the same columns are different statements.
    ASSERT_TRUE(table_->insert(true, player(2, "bea", 1.0), rowId));
    // Row 2 exists, so a plain insert must fail here and leave "bea" in place. Had it reused the
    // statement of the replace, it would have overwritten the row with "bo".
    EXPECT_FALSE(table_->insert(false, player(2, "bo", 1.0), rowId));
    EXPECT_EQ(rowId, -1);
    std::vector<SQLValueSet> rows = allRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][table_->name].getText(), "bea");
}

TEST_F(SQLLayerTest, AnObserverMayInsertWhileTheKeptInsertReportsItsOwnRow) {
    class InsertingObserver : public RecordingObserver {
    public:
        InsertingObserver(PlayersTable* t, SQLValueSet row) : table(t), innerRow(std::move(row)) {}
        void onSQLTableInsert(const std::string& t) override {
            RecordingObserver::onSQLTableInsert(t);
            // Only the first event triggers an insert. The inner insert calls this method again
            // with two events recorded, and without the check it would repeat without end.
            if (events.size() == 1) {
                long long inner = 0;
                insertedInside = table->insert(false, innerRow, inner);
                innerRowId = inner;
            }
        }
        PlayersTable* table;
        SQLValueSet innerRow;
        bool insertedInside = false;
        long long innerRowId = 0;
    } observer(table_.get(), player(100, "inner", 0.0));
    table_->addObserver(&observer);
    long long rowId = 0;
    ASSERT_TRUE(table_->insert(false, player(5, "outer", 1.0), rowId));
    table_->removeObserver(&observer);
    // By the time the outer call returns, the last row inserted on the connection is 100, so the
    // outer row id has to be taken before the observers are told.
    EXPECT_EQ(rowId, 5);
    EXPECT_TRUE(observer.insertedInside);
    EXPECT_EQ(observer.innerRowId, 100);
    EXPECT_EQ(observer.events, (std::vector<std::string>{"insert players", "insert players"}));
    EXPECT_EQ(table_->count(), 2);
}

TEST_F(SQLLayerTest, ARowKeepsItsSelectedFieldsByNameWhateverTheirOrder) {
    ASSERT_TRUE(table_->insert(false, player(1, "ana", 2.5)));
    std::vector<SQLValueSet> rows;
    // Fields are asked for in the order score, id, avatar. The one of type kSQLFieldTypeNone is
    // left out of the row without failing the select, which leaves two columns.
    ASSERT_TRUE(table_->select(true,
                               {table_->score, table_->id, SQLField("avatar", kSQLFieldTypeNone, false)},
                               SQLValueSet(), rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].size(), 2u);
    EXPECT_FALSE(rows[0].has("avatar"));
    EXPECT_EQ(rows[0][table_->id].getInt(), 1);
    EXPECT_EQ(rows[0][table_->score].getFloat(), 2.5);
    std::vector<SQLValue> values = rows[0].allValues();
    ASSERT_EQ(values.size(), 2u);
    // The row lists id before score, by name, although score was requested first.
    EXPECT_EQ(values[0].field().getName(), "id");
    EXPECT_EQ(values[1].field().getName(), "score");
}

TEST_F(SQLLayerTest, ACursorWalksTheSameRowsAsSelect) {
    ASSERT_TRUE(table_->insert(false, player(1, "ana", 1.5)));
    ASSERT_TRUE(table_->insert(false, player(2, "bob", 2.5)));
    SQLValueSet onlyId;
    // This row sets only its id, so the cursor meets NULL in the name, score and avatar columns.
    onlyId[table_->id] = 3;
    ASSERT_TRUE(table_->insert(false, onlyId));

    // An empty field list makes the table's own columns readable, and an empty condition set
    // matches every row.
    SQLCursor all(*table_, true, {}, SQLValueSet());
    ASSERT_TRUE(all.isValid());
    std::vector<std::string> names;
    double scores = 0.0;
    while (all.next()) {
        names.push_back(all.getText(table_->name));
        scores += all.getFloat(table_->score);
        EXPECT_EQ(all.getBlob(table_->avatar).getDataLength(), 0);
    }
    EXPECT_TRUE(all.isDone());
    // Asking again after the end stays false instead of starting the walk over.
    EXPECT_FALSE(all.next());
    // The NULL name of the third row reads as "", as in a selected row.
    EXPECT_EQ(names, (std::vector<std::string>{"ana", "bob", ""}));
    // 1.5 plus 2.5 plus 0 for the NULL score of the third row.
    EXPECT_EQ(scores, 4.0);

    SQLValueSet where;
    where[table_->name] = "bob";
    SQLCursor one(*table_, true, {table_->id}, where);
    ASSERT_TRUE(one.next());
    EXPECT_EQ(one.getInt(table_->id), 2);
    // A field that was not selected reads as nothing.
    EXPECT_EQ(one.column(table_->name), -1);
    EXPECT_EQ(one.getText(table_->name), "");
    EXPECT_FALSE(one.next());
    EXPECT_TRUE(one.isDone());

    SQLCursor bad(*table_, true, {SQLField("nope", kSQLFieldTypeInteger, false)}, SQLValueSet());
    EXPECT_FALSE(bad.isValid());
    EXPECT_FALSE(bad.next());
    // Both a finished and a failed cursor return false from next, so isDone is what tells the end
    // of the rows from an error.
    EXPECT_FALSE(bad.isDone());
}

TEST_F(SQLLayerTest, SelectedRowsMayBeChangedCopiedAndDroppedInAnyOrder) {
    // Enough rows to fill blocks of every size the rows of one select are placed in.
    const int count = 1000;
    // A single transaction spares the 1000 inserts a commit each.
    ASSERT_TRUE(db_->executeStatement("begin"));
    for (int id = 0; id < count; ++id) {
        ASSERT_TRUE(table_->insert(false, player(id, ("player number " + std::to_string(id)).c_str(), id)));
    }
    ASSERT_TRUE(db_->executeStatement("commit"));
    std::vector<SQLValueSet> rows = allRows();
    ASSERT_EQ(rows.size(), static_cast<size_t>(count));

    // The copy must not follow the change made to rows[5] on the next line.
    SQLValueSet copy = rows[5];
    rows[5][table_->name] = "changed";
    EXPECT_EQ(copy[table_->name].getText(), "player number 5");
    // A column the row did not have moves the row to storage of its own.
    rows[7][table_->level] = 3;
    rows[9].removeValue(table_->name);
    // Takes the row with id 999 out of the vector; it has to stay readable after its neighbours
    // are gone.
    SQLValueSet kept = std::move(rows[count - 1]);
    // Rows go in an order unlike the one they were made in, the last of a block first.
    for (int i = count - 2; i >= 0; i -= 2) {
        // Removes the indexes 998, 996 and so on down to 0. Going downwards keeps the lower
        // indexes valid, and the rows with odd ids are left.
        rows.erase(rows.begin() + i);
    }
    // 500 rows remain and 250 are kept. They start with the ids 1, 3, 5, 7 and 9, so rows[2] is
    // the old row 5, rows[3] the old row 7 and rows[4] the old row 9.
    rows.resize(rows.size() / 2);

    EXPECT_EQ(rows[2][table_->name].getText(), "changed");
    EXPECT_EQ(rows[3][table_->level].getInt(), 3);
    EXPECT_EQ(rows[3][table_->name].getText(), "player number 7");
    // Four columns less the name removed earlier.
    EXPECT_EQ(rows[4].size(), 3u);
    EXPECT_FALSE(rows[4].has("name"));
    EXPECT_EQ(kept[table_->score].getFloat(), count - 1.0);
    EXPECT_EQ(copy[table_->id].getInt(), 5);
    rows.clear();
    // The moved row must still own its text after all the other rows of that select have been
    // destroyed.
    EXPECT_EQ(kept[table_->name].getText(), "player number " + std::to_string(count - 1));
}

TEST(SQLValueSetTest, ValuesStayInNameOrderWhateverOrderTheyAreSetIn) {
    SQLField a("a", kSQLFieldTypeInteger, false), b("b", kSQLFieldTypeText, false),
        c("c", kSQLFieldTypeReal, false), d("d", kSQLFieldTypeBlob, false);
    SQLValueSet set;
    // More columns than the first allocation holds, in descending order.
    std::vector<SQLField> many;
    // Runs from 'z' down to 'e', which gives 22 names; the four fields above bring the set to 26.
    for (char name = 'z'; name > 'd'; --name) {
        many.emplace_back(std::string(1, name), kSQLFieldTypeInteger, false);
        set[many.back()] = static_cast<int>(name);
    }
    set[c] = 1.5;
    set[a] = 1;
    set[d] = SQLBlob("xy", 2);
    set[b] = "text";
    // Setting a again replaces its value, so the size below counts it once.
    set[a] = 2;
    ASSERT_EQ(set.size(), many.size() + 4);
    std::vector<SQLValue> values = set.allValues();
    for (size_t i = 1; i < values.size(); ++i) {
        EXPECT_LT(values[i - 1].field().getName(), values[i].field().getName());
    }
    EXPECT_EQ(set[a].getInt(), 2);
    EXPECT_EQ(set.value(many.front()).getInt(), 'z');
    set.removeValue(b);
    // Removing a column that is no longer there is allowed and changes nothing.
    set.removeValue(b);
    EXPECT_FALSE(set.has("b"));
    // Reading an absent column yields a value without data and does not add the column.
    EXPECT_EQ(set.value(b).hasData(), false);
    EXPECT_EQ(set.value(c).getFloat(), 1.5);
    EXPECT_EQ(set.value(d).getBlob().getDataLength(), 2);
}

TEST(SQLValueTest, AValueTakesTheFieldAndPayloadOfTheValueAssignedToIt) {
    SQLField integer("i", kSQLFieldTypeInteger, false), text("t", kSQLFieldTypeText, false),
        blob("b", kSQLFieldTypeBlob, false);
    SQLValue number(integer);
    number = 7;
    SQLValue words(text);
    words = std::string(40, 'w');
    SQLValue bytes(blob);
    bytes = SQLBlob("abc", 3);

    SQLValue value = number;
    // Assigning another SQLValue replaces the field as well as the payload, so an integer value
    // becomes a text one. Assigning a bare number or string, as above, keeps the field and is
    // subject to its type.
    value = words;
    EXPECT_EQ(value.field().getName(), "t");
    EXPECT_EQ(value.getText(), std::string(40, 'w'));
    EXPECT_EQ(value.getInt(), 0);
    value = bytes;
    EXPECT_EQ(value.getBlob().getData(), bytes.getBlob().getData());
    value = std::move(words);
    EXPECT_EQ(value.getText(), std::string(40, 'w'));
    // The source has no data, so the old text must be cleared and not linger under the new field.
    value = SQLValue(integer);
    EXPECT_FALSE(value.hasData());
    value = number;
    EXPECT_EQ(value.getInt(), 7);
    // Fields of one name share the name, whatever their type.
    EXPECT_TRUE(SQLField("i", kSQLFieldTypeText, true).hasSameName(integer));
    EXPECT_FALSE(text.hasSameName(integer));
    EXPECT_EQ(SQLField().getName(), "");
}

TEST_F(SQLLayerTest, RowsOfOneSelectMayGoOnTwoThreads) {
    ASSERT_TRUE(db_->executeStatement("begin"));
    for (int id = 0; id < 400; ++id) {
        ASSERT_TRUE(table_->insert(false, player(id, "p", id)));
    }
    ASSERT_TRUE(db_->executeStatement("commit"));
    for (int round = 0; round < 3; ++round) {
        std::vector<SQLValueSet> rows = allRows();
        ASSERT_EQ(rows.size(), 400u);
        std::vector<SQLValueSet> odd, even;
        // Neighbouring rows of one select end up in different vectors, so the two threads read and
        // destroy rows that were made side by side.
        for (size_t i = 0; i < rows.size(); ++i) {
            (i % 2 != 0 ? odd : even).push_back(std::move(rows[i]));
        }
        long long oddSum = 0;
        // The vector odd and its sum belong to this thread until the join; the main thread touches
        // only the even rows meanwhile.
        std::thread other([&odd, &oddSum, this] {
            for (SQLValueSet& row : odd) {
                oddSum += row[table_->id].getInt();
            }
            odd.clear();
        });
        long long evenSum = 0;
        for (SQLValueSet& row : even) {
            evenSum += row[table_->id].getInt();
        }
        even.clear();
        other.join();
        // The ids equal the row numbers: 1, 3, up to 399 are 200 numbers averaging 200, giving
        // 40,000. The even ones, 0 to 398, average 199 and give 39,800.
        EXPECT_EQ(oddSum, 200LL * 200);
        EXPECT_EQ(evenSum, 200LL * 199);
    }
}

TEST(SQLValueSetTest, NamesSortByTheirBytesPastTheirFirstEight) {
    // Several names agree in their first eight bytes, such as "abcdefgh", "abcdefgh0" and
    // "abcdefgh1", so later bytes or the length must decide. "Z" sorts before "a", and the name
    // that starts with byte 0xc3 comes after "zz" only if bytes compare as unsigned.
    const std::vector<std::string> names = {
        "lastSessionDate", "lastSessionDat", "lastSessionDateX",  "ab", "abc", "a", "abcdefgh1",
        "abcdefgh0",       "abcdefgh",       "\xc3\xa9t\xc3\xa9", "zz", "Z"};
    SQLValueSet set;
    for (const std::string& name : names) {
        set[SQLField(name, kSQLFieldTypeInteger, false)] = 1;
    }
    std::vector<std::string> sorted = names;
    // std::string compares its characters as unsigned bytes, so this gives the order the set has
    // to match.
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::string> kept;
    for (const SQLValue& value : set.allValues()) {
        kept.push_back(value.field().getName());
    }
    EXPECT_EQ(kept, sorted);
    // Lookup must agree with the sorting, or a name that shares its first eight bytes with another
    // could be stored but not found.
    for (const std::string& name : names) {
        EXPECT_TRUE(set.has(name)) << name;
    }
}
