// SQLTable against raw SQLite on the same file in the same run: 10,000 inserts in one transaction
// and a select of 10,000 rows. Compare each table benchmark with its raw baseline.
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "storage/SQLCursor.h"
#include "storage/SQLDatabase.h"
#include "storage/SQLTable.h"

namespace {

constexpr int kRows = 10000;

// The table under test. Its fields are public because the benchmarks use them as keys in value
// sets and to look up cursor columns.
class ScoresTable : public SQLTable {
public:
    explicit ScoresTable(SQLDatabase* db)
        : SQLTable(db, "scores"),
          id("id", kSQLFieldTypeInteger, true, false),
          name("name", kSQLFieldTypeText, false, false),
          score("score", kSQLFieldTypeReal, false, false),
          played("played", kSQLFieldTypeInteger, false, false) {
        // Filled in the body, when the four fields are already constructed; fields() then returns
        // a reference to this list, which lives as long as the table.
        fields_ = {id, name, score, played};
    }
    const std::vector<SQLField>& fields() const override { return fields_; }
    SQLField id, name, score, played;

private:
    std::vector<SQLField> fields_;
};

// One database file shared by every benchmark of the run.
struct BenchFile {
    BenchFile() {
        std::string pattern = "/tmp/tarvelo_bench_storage_XXXXXX";
        char* made = mkdtemp(&pattern[0]);
        dir = made != nullptr ? made : "/tmp";
        path = dir + "/bench.db";
        db.reset(new SQLDatabase(path));
        db->open();
        table.reset(new ScoresTable(db.get()));
    }
    ~BenchFile() {
        // The table was built on db's raw pointer, so it is destroyed while the database still
        // exists and is open.
        table.reset();
        db->close();
        std::string command = "rm -rf '" + dir + "'";
        (void)std::system(command.c_str());
    }
    // Leaves an empty table, whether or not one existed, so each insert round starts from the same
    // state.
    void resetTable() {
        sqlite3_exec(db->connection(), "drop table if exists scores", nullptr, nullptr, nullptr);
        table->create();
    }
    // Leaves exactly the rows 0 to kRows - 1 however often it is called, which the row-count
    // checks in the select benchmarks rely on.
    void fill() {
        resetTable();
        // One transaction around all rows; without it SQLite would commit each insert separately,
        // which is far slower.
        db->executeStatement("begin");
        for (int i = 0; i < kRows; ++i) {
            insertOne(i);
        }
        db->executeStatement("commit");
    }
    // Row 10, for example, gets score 5.0 and played 10 % 7 = 3. The raw benchmark binds the same
    // values, so a change here must be made there as well.
    void insertOne(int i) {
        SQLValueSet values;
        values[table->id] = i;
        values[table->name] = "player";
        values[table->score] = i * 0.5;
        values[table->played] = i % 7;
        table->insert(false, values);
    }

    std::string dir;
    std::string path;
    std::unique_ptr<SQLDatabase> db;
    std::unique_ptr<ScoresTable> table;
};

BenchFile& benchFile() {
    // Created on first use and kept until the process exits, so the benchmarks share one
    // connection and one file.
    static BenchFile file;
    return file;
}

void BM_InsertRawPreparedStatement(benchmark::State& state) {
    BenchFile& file = benchFile();
    sqlite3* connection = file.db->connection();
    for (auto _ : state) {
        // Dropping and creating the table is kept out of the measured time.
        state.PauseTiming();
        file.resetTable();
        state.ResumeTiming();
        sqlite3_exec(connection, "begin", nullptr, nullptr, nullptr);
        sqlite3_stmt* statement = nullptr;
        // Compiled once and reused for all rows. The column list puts played before score, so
        // parameter 3 is played and parameter 4 is score, unlike the order of the fields in
        // ScoresTable.
        sqlite3_prepare_v2(connection, "insert into scores (id, name, played, score) values (?, ?, ?, ?)", -1,
                           &statement, nullptr);
        for (int i = 0; i < kRows; ++i) {
            sqlite3_bind_int64(statement, 1, i);
            // SQLITE_STATIC lets SQLite use the text without copying it, which is valid because a
            // string literal outlives the statement.
            sqlite3_bind_text(statement, 2, "player", -1, SQLITE_STATIC);
            sqlite3_bind_int64(statement, 3, i % 7);
            sqlite3_bind_double(statement, 4, i * 0.5);
            sqlite3_step(statement);
            // A stepped statement must be reset before new values can be bound to it for the next
            // row.
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
        sqlite3_exec(connection, "commit", nullptr, nullptr, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_InsertRawPreparedStatement)->Unit(benchmark::kMillisecond);

// The transaction and the rows match the raw benchmark, so the difference between the two is the
// cost per row of building the value set and going through SQLTable::insert.
void BM_InsertSQLTable(benchmark::State& state) {
    BenchFile& file = benchFile();
    for (auto _ : state) {
        state.PauseTiming();
        file.resetTable();
        state.ResumeTiming();
        file.db->executeStatement("begin");
        for (int i = 0; i < kRows; ++i) {
            file.insertOne(i);
        }
        file.db->executeStatement("commit");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_InsertSQLTable)->Unit(benchmark::kMillisecond);

// For information: building the 10,000 value sets BM_InsertSQLTable inserts, without the inserts;
// the part of the insert figure that the raw loop has no counterpart for.
void BM_BuildInsertValueSets(benchmark::State& state) {
    BenchFile& file = benchFile();
    ScoresTable& table = *file.table;
    for (auto _ : state) {
        for (int i = 0; i < kRows; ++i) {
            SQLValueSet values;
            values[table.id] = i;
            values[table.name] = "player";
            values[table.score] = i * 0.5;
            values[table.played] = i % 7;
            // Asks for the sorted values as well, so that this step is part of the figure and the
            // compiler cannot discard the sets.
            benchmark::DoNotOptimize(values.sortedValues().data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_BuildInsertValueSets)->Unit(benchmark::kMillisecond);

// The column order fixes the indexes that BM_SelectRawStepping reads: 0 id, 1 name, 2 score, 3
// played. The ids all differ, so distinct removes no rows.
const char* const kSelectSQL = "select distinct id, name, score, played from scores";

void BM_SelectRawStepping(benchmark::State& state) {
    BenchFile& file = benchFile();
    // Filled once before the loop; selecting does not change the rows, so every iteration reads
    // the same data.
    file.fill();
    sqlite3* connection = file.db->connection();
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(connection, kSelectSQL, -1, &statement, nullptr);
        long long sum = 0;
        size_t bytes = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            sum += sqlite3_column_int64(statement, 0);
            const unsigned char* text = sqlite3_column_text(statement, 1);
            // The length is asked for after the text, so it is the size of the UTF-8 form just
            // fetched; a null text adds 0. With 6 bytes per name the total is 60,000.
            bytes += text != nullptr ? static_cast<size_t>(sqlite3_column_bytes(statement, 1)) : 0;
            // The cast drops the fraction, so a score of 1.5 adds 1; the cursor benchmark does the
            // same, which keeps the work equal.
            sum += static_cast<long long>(sqlite3_column_double(statement, 2));
            sum += sqlite3_column_int64(statement, 3);
        }
        sqlite3_finalize(statement);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SelectRawStepping)->Unit(benchmark::kMillisecond);

void BM_SelectSQLTable(benchmark::State& state) {
    BenchFile& file = benchFile();
    file.fill();
    for (auto _ : state) {
        // Declared inside the loop, so every iteration pays for building and freeing all the row
        // sets, a cost that the raw loop and the cursor do not have.
        std::vector<SQLValueSet> rows;
        file.table->select(true, rows);
        // A select that failed or came back short would look fast, so a wrong count ends the
        // benchmark with an error.
        if (rows.size() != static_cast<size_t>(kRows)) {
            state.SkipWithError("select returned the wrong number of rows");
            break;
        }
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SelectSQLTable)->Unit(benchmark::kMillisecond);

// The same select walked with a cursor, every column read as the raw loop reads it.
void BM_SelectSQLCursor(benchmark::State& state) {
    BenchFile& file = benchFile();
    file.fill();
    ScoresTable& table = *file.table;
    for (auto _ : state) {
        SQLCursor cursor(table, true, {}, SQLValueSet());
        // The column positions are looked up once per cursor, and the walk then uses plain
        // integers instead of searching by field on every row.
        int id = cursor.column(table.id);
        int name = cursor.column(table.name);
        int score = cursor.column(table.score);
        int played = cursor.column(table.played);
        long long sum = 0;
        size_t bytes = 0;
        size_t count = 0;
        while (cursor.next()) {
            sum += cursor.getInt(id);
            bytes += cursor.getText(name).size();
            sum += static_cast<long long>(cursor.getFloat(score));
            sum += cursor.getInt(played);
            ++count;
        }
        // The cursor keeps no list of rows to measure, so the rows are counted during the walk for
        // the same check as in BM_SelectSQLTable.
        if (count != static_cast<size_t>(kRows)) {
            state.SkipWithError("the cursor walked the wrong number of rows");
            break;
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SelectSQLCursor)->Unit(benchmark::kMillisecond);

}  // namespace
