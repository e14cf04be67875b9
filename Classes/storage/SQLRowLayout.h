#pragma once

#include <cstddef>
#include <vector>

#include "storage/SQLField.h"
#include "storage/SQLValueSet.h"

struct sqlite3_stmt;

// How the result columns of one select land in a row's value set, worked out once per select:
// the value set keeps its values sorted by name, so the layout sorts the selected fields once and
// every row is then filled in place. The rows are placed in blocks of slots shared with the
// select's other rows, each block twice the size of the last up to SQLValueSet::Block::kBytes: a
// row costs no allocation of its own, and a select of one row allocates once.
class SQLRowLayout {
public:
    explicit SQLRowLayout(const std::vector<SQLField>& fields);
    ~SQLRowLayout();
    SQLRowLayout(const SQLRowLayout&) = delete;
    SQLRowLayout& operator=(const SQLRowLayout&) = delete;

    // The current row of `statement` as a value set keyed by the fields' names. Fields of type
    // none are skipped (their column index is still consumed); a name listed twice holds the last
    // such column, kept in a value of the first field of that name.
    SQLValueSet read(sqlite3_stmt* statement);

private:
    struct Column {
        int column;
        size_t slot;
        SQLFieldType type;
    };

    // Gives back the unused slots of the current block and makes the next one.
    void startBlock();

    // One field per distinct name, in ascending byte order of the names.
    std::vector<SQLField> slots_;
    // The columns in result order, each with the slot it fills.
    std::vector<Column> columns_;

    SQLValueSet::Block* block_ = nullptr;
    // Slots of a block of the largest size.
    size_t fullSlots_ = 1;
    size_t blockSlots_ = 0;
    size_t usedSlots_ = 0;
};
