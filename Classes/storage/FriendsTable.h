#pragma once

#include <vector>

#include "storage/SQLTable.h"

// The user's friends as last received from the service, in the user database.
class FriendsTable : public SQLTable {
public:
    explicit FriendsTable(SQLDatabase* database);

    const std::vector<SQLField>& fields() const override { return fields_; }

    const SQLField friendIdField;
    const SQLField usernameField;
    const SQLField typeField;
    const SQLField accountIdField;

private:
    std::vector<SQLField> fields_;
};
