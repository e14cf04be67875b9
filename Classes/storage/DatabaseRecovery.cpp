/*
 * Detects damaged SQLite files and rebuilds them. Damage seen while a file is open is recorded by
 * a marker file beside it, which can be looked up at the next opening. Recovery renames the
 * damaged file, clears its journals and marker, then creates a new file under the old name and
 * attaches the renamed one as "old" to copy tables, rows and indexes across. Copying is best
 * effort: what fails to read or write is left out and the rest goes on.
 */
#include "storage/DatabaseRecovery.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace {

namespace fs = std::filesystem;

std::string markerPath(const std::string& filename) {
    return filename + ".damaged";
}

// Makes an SQL identifier by doubling inner quotes: a"b becomes "a""b". Table names come from the
// damaged file, so they may hold characters that would otherwise break the statement.
std::string quoted(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + "\"";
}

struct Schema {
    std::string name;
    std::string sql;
};

// The tables and indexes of the attached old file, as far as its schema reads.
std::vector<Schema> readSchema(sqlite3* db, const char* type) {
    std::vector<Schema> out;
    sqlite3_stmt* st = nullptr;
    // Entries without sql are the indexes SQLite makes by itself for constraints; they return with
    // their table. Names starting with sqlite_ are reserved, and creating them by hand is refused.
    const std::string sql = std::string("select name, sql from old.sqlite_master where type = '") + type +
                            "' and sql is not null and name not like 'sqlite_%'";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const unsigned char* name = sqlite3_column_text(st, 0);
            const unsigned char* text = sqlite3_column_text(st, 1);
            if (name && text) {
                out.push_back({reinterpret_cast<const char*>(name), reinterpret_cast<const char*>(text)});
            }
        }
    }
    sqlite3_finalize(st);
    return out;
}

// Copies the rows of one table one at a time, up to the first that no longer reads.
int copyRows(sqlite3* db, const std::string& table) {
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* insert = nullptr;
    int copied = 0;
    const std::string from = "select * from old." + quoted(table);
    if (sqlite3_prepare_v2(db, from.c_str(), -1, &select, nullptr) != SQLITE_OK) {
        sqlite3_finalize(select);
        return 0;
    }
    const int columns = sqlite3_column_count(select);
    // Values are matched by position, which works because the new table was created from the old
    // table's own SQL. "or ignore" passes over a row that breaks a uniqueness rule instead of
    // failing on it. Three columns give "values (?, ?, ?)".
    std::string to = "insert or ignore into main." + quoted(table) + " values (";
    for (int i = 0; i < columns; ++i) {
        to += i == 0 ? "?" : ", ?";
    }
    to += ")";
    if (columns > 0 && sqlite3_prepare_v2(db, to.c_str(), -1, &insert, nullptr) == SQLITE_OK) {
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int i = 0; i < columns; ++i) {
                // Parameters count from 1 and result columns from 0, hence i + 1.
                sqlite3_bind_value(insert, i + 1, sqlite3_column_value(select, i));
            }
            if (sqlite3_step(insert) == SQLITE_DONE) {
                ++copied;
            }
            // A stepped statement must be reset before it can be bound again; clearing the
            // bindings keeps no value of this row for the next.
            sqlite3_reset(insert);
            sqlite3_clear_bindings(insert);
        }
    }
    sqlite3_finalize(insert);
    sqlite3_finalize(select);
    return copied;
}

void salvageInto(const std::string& fresh, const std::string& aside) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(fresh.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it has to be closed as
        // well.
        sqlite3_close_v2(db);
        return;
    }
    sqlite3_stmt* attach = nullptr;
    if (sqlite3_prepare_v2(db, "attach database ? as old", -1, &attach, nullptr) == SQLITE_OK) {
        // The path is bound as a parameter, so quotes in it need no escaping.
        sqlite3_bind_text(attach, 1, aside.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(attach) == SQLITE_DONE) {
            for (const Schema& table : readSchema(db, "table")) {
                // One transaction a table keeps the copy quick; when the damage spoils it (a read that
                // rolls it back, or a commit that fails), the table is copied again without one.
                sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
                // The stored SQL names no database, so the table is created in main, the new file,
                // and not in "old".
                bool created = sqlite3_exec(db, table.sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
                int rows = created ? copyRows(db, table.name) : 0;
                // Autocommit is off only while a transaction is open. A value other than 0 here
                // means that an error has already rolled the transaction back, and the table and
                // its rows with it.
                const bool kept = sqlite3_get_autocommit(db) == 0 &&
                                  sqlite3_exec(db, "commit", nullptr, nullptr, nullptr) == SQLITE_OK;
                if (!kept) {
                    // A failed commit can leave the transaction open. It has to be rolled back
                    // first, or the second create would find the table already there.
                    if (sqlite3_get_autocommit(db) == 0) {
                        sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
                    }
                    created = sqlite3_exec(db, table.sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
                    rows = created ? copyRows(db, table.name) : 0;
                }
                if (created) {
                    eng::logf("database recovery: %s: %d rows of %s kept", fresh.c_str(), rows,
                              table.name.c_str());
                }
            }
            // Indexes come after the rows, so each is built once over the full table. The result
            // is not checked: an index that cannot be built leaves the rows in place.
            for (const Schema& index : readSchema(db, "index")) {
                sqlite3_exec(db, index.sql.c_str(), nullptr, nullptr, nullptr);
            }
        }
    }
    // The attach statement is finalized before the detach and the close, since a statement still
    // pending can keep either from succeeding.
    sqlite3_finalize(attach);
    sqlite3_exec(db, "detach database old", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

}  // namespace

bool DatabaseRecovery::isDamageCode(int sqliteResult) {
    // Extended result codes keep the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267,
    // and 267 & 0xFF is 11, SQLITE_CORRUPT.
    const int primary = sqliteResult & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool DatabaseRecovery::isDamaged(sqlite3* connection) {
    sqlite3_stmt* st = nullptr;
    // The argument 1 stops the check at the first problem. A sound file answers with the single
    // row "ok"; another text describes the problem.
    int rc = sqlite3_prepare_v2(connection, "pragma quick_check(1)", -1, &st, nullptr);
    bool damaged = isDamageCode(rc);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(st, 0);
            damaged = text == nullptr || std::string(reinterpret_cast<const char*>(text)) != "ok";
        } else {
            // Without a row, only the damage codes count, so a busy or locked database is not
            // taken for a damaged one.
            damaged = isDamageCode(rc);
        }
    }
    sqlite3_finalize(st);
    return damaged;
}

bool DatabaseRecovery::moveAsideAndSalvage(const std::string& filename) {
    std::error_code ec;
    const std::string aside = asidePath(filename);
    // An earlier copy set aside is given up here, so only the latest one is kept. The rename
    // overwrites ec, so the test below judges the rename alone.
    fs::remove(aside, ec);
    fs::rename(filename, aside, ec);
    if (ec) {
        eng::logf("database recovery: cannot move %s aside: %s", filename.c_str(), ec.message().c_str());
        return false;
    }
    // The journal of the damaged file belongs to it and must not be replayed into the new one.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        fs::remove(filename + suffix, ec);
    }
    // Removed so that the new file is not taken for a damaged one at its next opening.
    fs::remove(markerPath(filename), ec);
    eng::logf("database recovery: %s was damaged; kept as %s and made again", filename.c_str(),
              aside.c_str());
    salvageInto(filename, aside);
    // True tells that the file was moved; it does not tell how much was copied.
    return true;
}

void DatabaseRecovery::markDamaged(const std::string& filename) {
    // With the marker already there, repeated errors on one file log a single line.
    if (isMarkedDamaged(filename)) {
        return;
    }
    eng::logf("database recovery: %s reported damage; it is repaired at its next opening", filename.c_str());
    std::ofstream(markerPath(filename)) << "damaged\n";
}

bool DatabaseRecovery::isMarkedDamaged(const std::string& filename) {
    std::error_code ec;
    return fs::exists(markerPath(filename), ec);
}
