#pragma once

#include <vector>

#include "storage/SQLTable.h"

// Gem changes not yet reported to the service, in the user database.
class GemsTransactionsTable : public SQLTable {
public:
    explicit GemsTransactionsTable(SQLDatabase* database);

    const std::vector<SQLField>& fields() const override { return fields_; }
    bool keepsUserData() const override { return true; }

    const SQLField idField;
    const SQLField gemsField;

private:
    std::vector<SQLField> fields_;
};
