/*
 * Exercises the opening of SQLite files that are not databases, were partly overwritten, or were
 * reported damaged in an earlier session. Each test puts a file at a scratch path, opens it
 * through SQLDatabase, then checks both the tables it finds and the copy kept at
 * DatabaseRecovery::asidePath. The damage mark is looked up by path, so it outlives the connection
 * that noted it and is gone after the next successful open.
 */
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "StorageTestSupport.h"
#include "storage/DatabaseRecovery.h"
#include "storage/SQLDatabase.h"

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool run(SQLDatabase& db, const std::string& sql) {
    return sqlite3_exec(db.connection(), sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

long long count(SQLDatabase& db, const std::string& table) {
    sqlite3_stmt* st = nullptr;
    // Stays -1 when the prepare or the step fails, so a missing table cannot pass for an empty
    // one, which gives 0.
    long long n = -1;
    if (sqlite3_prepare_v2(db.connection(), ("select count(*) from " + table).c_str(), -1, &st, nullptr) ==
            SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        n = sqlite3_column_int64(st, 0);
    }
    sqlite3_finalize(st);
    return n;
}

bool integrityOk(SQLDatabase& db) {
    sqlite3_stmt* st = nullptr;
    // SQLite answers integrity_check with the single row "ok" for a sound file and with rows
    // describing problems otherwise, so the first row decides.
    bool ok = sqlite3_prepare_v2(db.connection(), "pragma integrity_check", -1, &st, nullptr) == SQLITE_OK &&
              sqlite3_step(st) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
    sqlite3_finalize(st);
    return ok;
}

// users (2 rows) in the first pages, then a table of many pages after them.
void writeUsersAndBulk(const std::string& path) {
    SQLDatabase db(path);
    ASSERT_TRUE(db.open());
    ASSERT_TRUE(run(db, "create table users (username text primary key, lastSessionDate integer)"));
    ASSERT_TRUE(run(db, "insert into users values ('ana', 5), ('bob', 7)"));
    ASSERT_TRUE(run(db, "create table bulk (id integer primary key, data blob)"));
    ASSERT_TRUE(run(db, "begin"));
    // 400 rows of 900 random bytes are at least 360,000 bytes, which puts the middle of the file
    // well inside this table.
    for (int i = 0; i < 400; ++i) {
        ASSERT_TRUE(run(db, "insert into bulk (data) values (randomblob(900))"));
    }
    ASSERT_TRUE(run(db, "commit"));
    ASSERT_TRUE(db.close());
}

TEST(DatabaseRecoveryTest, AFileThatIsNotADatabaseIsKeptAsideAndMadeAgain) {
    ScratchDir dir;
    const std::string path = dir.file("app_data_es");
    const std::string junk(4096, 'x');
    std::ofstream(path, std::ios::binary) << junk;

    SQLDatabase db(path);
    ASSERT_TRUE(db.open());
    EXPECT_TRUE(run(db, "create table users (username text)"));
    EXPECT_TRUE(run(db, "insert into users values ('ana')"));
    EXPECT_EQ(count(db, "users"), 1);
    EXPECT_EQ(readAll(DatabaseRecovery::asidePath(path)), junk);
    ASSERT_TRUE(db.close());
}

TEST(DatabaseRecoveryTest, ADamagedFileKeepsItsTablesAndTheRowsThatStillRead) {
    ScratchDir dir;
    const std::string path = dir.file("ana_data");
    writeUsersAndBulk(path);
    // Damage the second half of the file: the bulk table's pages, not the users'.
    const auto size = std::filesystem::file_size(path);
    {
        // Opening for both input and output keeps the existing contents; output alone would
        // truncate the file.
        std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
        f.seekp(static_cast<std::streamoff>(size / 2));
        // The garbage runs from one half to three quarters of the file, so the header, the first
        // pages and the last quarter stay intact.
        const std::string garbage(size / 4, '\x55');
        f.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }

    SQLDatabase db(path);
    ASSERT_TRUE(db.open());
    EXPECT_EQ(count(db, "users"), 2);
    EXPECT_GE(count(db, "bulk"), 0);  // the table is there; its unreadable rows are not
    EXPECT_LT(count(db, "bulk"), 400);
    EXPECT_TRUE(integrityOk(db));
    EXPECT_TRUE(std::filesystem::exists(DatabaseRecovery::asidePath(path)));
    ASSERT_TRUE(db.close());
}

TEST(DatabaseRecoveryTest, DamageReportedWhileOpenIsRepairedAtTheNextOpening) {
    ScratchDir dir;
    const std::string path = dir.file("ana_data");
    writeUsersAndBulk(path);
    {
        SQLDatabase db(path);
        ASSERT_TRUE(db.open());
        db.noteResult(SQLITE_IOERR);  // not damage
        EXPECT_FALSE(DatabaseRecovery::isMarkedDamaged(path));
        // An extended result code whose low byte is SQLITE_CORRUPT; a comparison with the plain
        // code alone would miss it.
        db.noteResult(SQLITE_CORRUPT_INDEX);
        EXPECT_TRUE(DatabaseRecovery::isMarkedDamaged(path));
        ASSERT_TRUE(db.close());
    }
    SQLDatabase db(path);
    ASSERT_TRUE(db.open());
    EXPECT_FALSE(DatabaseRecovery::isMarkedDamaged(path));
    EXPECT_EQ(count(db, "users"), 2);
    // Only the mark was set and the pages were sound, so the repair must not lose a single row.
    EXPECT_EQ(count(db, "bulk"), 400);
    ASSERT_TRUE(db.close());

    // A sound file is opened as it is: nothing is moved aside again.
    std::filesystem::remove(DatabaseRecovery::asidePath(path));
    // The earlier copy is gone by now, so an aside file found below could only come from this
    // opening.
    SQLDatabase again(path);
    ASSERT_TRUE(again.open());
    EXPECT_FALSE(std::filesystem::exists(DatabaseRecovery::asidePath(path)));
    ASSERT_TRUE(again.close());
}

}  // namespace
