#pragma once

#include <string>

class SQLDatabase;

// Gives what the anonymous user made on this device (comics, gem transactions, notes, inventory)
// to a user who logged in. Each table moves in one transaction over both database files, so an
// interrupted move neither loses nor duplicates a row. Use on the drawing thread.
class AnonymousDataExporter {
public:
    static constexpr const char* kAnonymousSchema = "anonymous_import";

    // True when any of the four tables of the anonymous user holds a row.
    static bool existsAnonymousData();
    // Moves every row that fits into `username`'s tables (comics and notes whose created value the
    // user lacks, within the limits; every gem transaction and inventory item as a new row); the
    // moved comics and notes are marked for synchronisation. Then the anonymous balance is reset.
    static bool exportTo(const std::string& username);

private:
    static bool exportUserComics(SQLDatabase& user, SQLDatabase& anonymous);
    static bool exportGemsTransactions(SQLDatabase& user, SQLDatabase& anonymous);
    static bool exportNotes(SQLDatabase& user, SQLDatabase& anonymous);
    static bool exportInventory(SQLDatabase& user, SQLDatabase& anonymous);
};
