/*
 * Describes the notes table to the generic SQL layer.
 */
#pragma once

#include <vector>

#include "storage/SQLTable.h"

// The user's notes, in the user database.
class UserNotesTable : public SQLTable {
public:
    explicit UserNotesTable(SQLDatabase* database);

    const std::vector<SQLField>& fields() const override { return fields_; }
    // Has TableOpener migrate the notes on a schema change, not drop them.
    bool keepsUserData() const override { return true; }

    const SQLField createdField;
    const SQLField dataField;

private:
    std::vector<SQLField> fields_;
};
