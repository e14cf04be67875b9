#pragma once

#include <vector>

#include "storage/SQLField.h"
#include "storage/SQLValueSet.h"

struct sqlite3_stmt;

// How the result columns of one select land in a row's value set, worked out once per select:
// the value set keeps its values sorted by name, so the layout sorts the selected fields once and
// every row is then filled in place, at the cost of one allocation for the row's values.
class SQLRowLayout {
public:
    explicit SQLRowLayout(const std::vector<SQLField>& fields);

    // The current row of `statement` as a value set keyed by the fields' names. Fields of type
    // none are skipped (their column index is still consumed); a name listed twice holds the last
    // such column, kept in a value of the first field of that name.
    SQLValueSet read(sqlite3_stmt* statement) const;

private:
    struct Column {
        int column;
        size_t slot;
        SQLFieldType type;
    };

    // One field per distinct name, in ascending byte order of the names.
    std::vector<SQLField> slots_;
    // The columns in result order, each with the slot it fills.
    std::vector<Column> columns_;
};
