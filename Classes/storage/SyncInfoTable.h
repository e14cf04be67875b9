#pragma once

#include <vector>

#include "storage/SQLTable.h"

// Synchronisation state of each item of user content, in the user database.
class SyncInfoTable : public SQLTable {
public:
    explicit SyncInfoTable(SQLDatabase* database);

    const std::vector<SQLField>& fields() const override { return fields_; }
    bool keepsUserData() const override { return true; }

    const SQLField syncNameField;
    const SQLField syncDateField;
    const SQLField deleteFlagField;

private:
    std::vector<SQLField> fields_;
};
