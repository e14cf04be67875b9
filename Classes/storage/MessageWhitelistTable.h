#pragma once

#include <vector>

#include "storage/SQLTable.h"

// The phrase tree messages are composed from, in the app database.
class MessageWhitelistTable : public SQLTable {
public:
    explicit MessageWhitelistTable(SQLDatabase* database);

    const std::vector<SQLField>& fields() const override { return fields_; }

    const SQLField textIdField;
    const SQLField textField;
    const SQLField usableField;
    const SQLField deletedField;
    const SQLField parentIdField;

private:
    std::vector<SQLField> fields_;
};
