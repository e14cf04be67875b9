/*
 * Runs one select and exposes its current row. The constructor prepares and binds the statement,
 * next() steps it, and the getters read columns only while onRow_ is set, giving zero or empty
 * values otherwise. Once the rows end or a step fails, next() does not step again.
 */
#include "storage/SQLCursor.h"

#include <sqlite3.h>

#include "storage/SQLTable.h"

// Members are initialised in declaration order and statement_ is built from fields_ and where_, so
// both must stay declared before it.
SQLCursor::SQLCursor(SQLTable& table, bool distinct, const std::vector<SQLField>& fields,
                     const SQLValueSet& where)
    : fields_(fields.empty() ? table.fields() : fields),
      where_(where),
      statement_(table.database(), table.selectStatement(distinct, fields_, where_.sortedValues())) {
    // The bound text and blobs live in where_, which lives as long as the statement.
    valid_ = statement_.isValid() && SQLTable::bindParameters(where_.sortedValues(), statement_.get());
}

bool SQLCursor::next() {
    onRow_ = false;
    if (!valid_ || done_) {
        return false;
    }
    int rc = statement_.step();
    if (rc == SQLITE_ROW) {
        onRow_ = true;
        return true;
    }
    // Any result but SQLITE_DONE leaves done_ false, which is how a caller recognises an
    // incomplete walk.
    done_ = rc == SQLITE_DONE;
    // A failed step ends the walk for good.
    valid_ = done_;
    return false;
}

// The getters accept the -1 of an unselected field and return their default value for it.
int SQLCursor::column(const SQLField& field) const {
    for (size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].getName() == field.getName()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool SQLCursor::readable(int column) const {
    return onRow_ && column >= 0 && static_cast<size_t>(column) < fields_.size();
}

std::int64_t SQLCursor::getInt(int column) const {
    return readable(column) ? sqlite3_column_int64(statement_.get(), column) : 0;
}

double SQLCursor::getFloat(int column) const {
    return readable(column) ? sqlite3_column_double(statement_.get(), column) : 0.0;
}

std::string SQLCursor::getText(int column) const {
    if (!readable(column)) {
        return std::string();
    }
    // The text is fetched before its length because sqlite3_column_text may convert the value, and
    // the byte count must describe the converted form. Passing the length explicitly keeps
    // embedded NULs.
    const unsigned char* text = sqlite3_column_text(statement_.get(), column);
    int length = sqlite3_column_bytes(statement_.get(), column);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(length))
                           : std::string();
}

SQLBlob SQLCursor::getBlob(int column) const {
    if (!readable(column)) {
        return SQLBlob();
    }
    // SQLite's pointer is good only until the next step or a conversion, so the bytes are copied
    // into the SQLBlob.
    const void* data = sqlite3_column_blob(statement_.get(), column);
    return SQLBlob(data, sqlite3_column_bytes(statement_.get(), column));
}
