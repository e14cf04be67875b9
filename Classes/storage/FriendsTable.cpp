/*
 * Sets up the four column descriptors of the friends table and copies them into the list that
 * fields() returns; a new column has to appear in both.
 */
#include "storage/FriendsTable.h"

#include "storage/Constants.h"

FriendsTable::FriendsTable(SQLDatabase* database)
    : SQLTable(database, Constants::kUserFriendsDBTableName),
      friendIdField("friendId", kSQLFieldTypeInteger, true, false),
      usernameField("username", kSQLFieldTypeText, false, false),
      typeField("type", kSQLFieldTypeText, false, false),
      accountIdField("accountId", kSQLFieldTypeInteger, false, false) {
    fields_ = {friendIdField, usernameField, typeField, accountIdField};
}
