/*
 * Describes the users table to the generic SQL layer, with one public field per column for the
 * DAOs to use as keys into a row.
 */
#pragma once

#include <vector>

#include "storage/SQLTable.h"

// The device's known users, in the app database.
class UsersTable : public SQLTable {
public:
    explicit UsersTable(SQLDatabase* database);

    const std::vector<SQLField>& fields() const override { return fields_; }
    // The rows hold tokens and cached passwords, so a schema change migrates them.
    bool keepsUserData() const override { return true; }

    const SQLField usernameField;
    const SQLField onlineField;
    const SQLField worldField;
    const SQLField gemsField;
    const SQLField coinsField;
    const SQLField lastAccessTokenField;
    const SQLField lastSessionDateField;
    const SQLField cachedPasswordField;

private:
    std::vector<SQLField> fields_;
};
