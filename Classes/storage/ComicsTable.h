#pragma once

#include <vector>

#include "storage/SQLTable.h"

// Cache of the daily comics, in the app database.
class ComicsTable : public SQLTable {
public:
    explicit ComicsTable(SQLDatabase* database);

    const std::vector<SQLField>& fields() const override { return fields_; }

    const SQLField urlField;
    const SQLField dateField;

private:
    std::vector<SQLField> fields_;
};
