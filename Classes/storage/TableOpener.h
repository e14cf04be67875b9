#pragma once

class SQLTable;

// The sequence every table owner runs on open: create a missing table, add newly declared columns,
// and rebuild a table whose columns changed (migrating user data, recreating caches). A check that
// fails on an SQLite error changes nothing.
class TableOpener {
public:
    static bool prepare(SQLTable& table);
};
