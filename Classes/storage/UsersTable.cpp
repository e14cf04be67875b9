/*
 * Declares the columns of the users table: profile data, session data and the cached password,
 * keyed by user name.
 */
#include "storage/UsersTable.h"

#include "storage/Constants.h"

UsersTable::UsersTable(SQLDatabase* database)
    : SQLTable(database, Constants::kUsersDBTableName),
      usernameField("username", kSQLFieldTypeText, true, false),
      onlineField("online", kSQLFieldTypeInteger, false, false),
      worldField("world", kSQLFieldTypeText, false, false),
      gemsField("gems", kSQLFieldTypeReal, false, false),
      coinsField("coins", kSQLFieldTypeReal, false, false),
      lastAccessTokenField("lastAccessToken", kSQLFieldTypeText, false, false),
      lastSessionDateField("lastSessionDate", kSQLFieldTypeInteger, false, false),
      cachedPasswordField("cachedPassword", kSQLFieldTypeText, false, false) {
    // Rows are read by position against this list, and UsersDAO selects its columns in the same
    // order, so a new field belongs in both the members and this list.
    fields_ = {usernameField, onlineField,          worldField,           gemsField,
               coinsField,    lastAccessTokenField, lastSessionDateField, cachedPasswordField};
}
