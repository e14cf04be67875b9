#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "storage/SQLBlob.h"
#include "storage/SQLField.h"
#include "storage/SQLStatement.h"
#include "storage/SQLValueSet.h"

class SQLTable;

// Walks the rows of one select of a table and reads columns straight from the statement, for code
// that turns each row into its own objects and never keeps the row: a row costs nothing beyond
// what a column read asks for. Columns read as retrieveRow reads them (a NULL text column reads
// as "", a NULL number as 0). The statement returns to the database when the cursor goes.
class SQLCursor {
public:
    // The same select as SQLTable::select with these arguments; `fields` empty means the table's.
    SQLCursor(SQLTable& table, bool distinct, const std::vector<SQLField>& fields, const SQLValueSet& where);
    SQLCursor(const SQLCursor&) = delete;
    SQLCursor& operator=(const SQLCursor&) = delete;

    // False when the select could not be prepared or bound.
    bool isValid() const { return valid_; }
    // Moves to the next row; false at the end or on an error.
    bool next();
    // True once stepping ended with "done" (as select's result).
    bool isDone() const { return done_; }

    // The result column of the first selected field with this name, or -1.
    int column(const SQLField& field) const;
    std::int64_t getInt(int column) const;
    double getFloat(int column) const;
    std::string getText(int column) const;
    SQLBlob getBlob(int column) const;
    std::int64_t getInt(const SQLField& field) const { return getInt(column(field)); }
    double getFloat(const SQLField& field) const { return getFloat(column(field)); }
    std::string getText(const SQLField& field) const { return getText(column(field)); }
    SQLBlob getBlob(const SQLField& field) const { return getBlob(column(field)); }

private:
    bool readable(int column) const;

    std::vector<SQLField> fields_;
    SQLValueSet where_;
    SQLStatement statement_;
    bool valid_ = false;
    bool onRow_ = false;
    bool done_ = false;
};
