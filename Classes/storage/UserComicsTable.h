/*
 * Describes the comics table to the generic SQL layer.
 */
#pragma once

#include <vector>

#include "storage/SQLTable.h"

// The user's own comics, in the user database.
class UserComicsTable : public SQLTable {
public:
    explicit UserComicsTable(SQLDatabase* database);

    const std::vector<SQLField>& fields() const override { return fields_; }
    // Makes TableOpener migrate a changed table instead of dropping it, which would lose the
    // comics.
    bool keepsUserData() const override { return true; }

    const SQLField createdField;
    const SQLField editedField;
    const SQLField dataField;
    const SQLField previewField;

private:
    std::vector<SQLField> fields_;
};
