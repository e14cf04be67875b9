/*
 * Sets up the five columns of the phrase table and lists them in fields_. The usable and deleted
 * flags are integer columns, and parentId links a row to another row's textId.
 */
#include "storage/MessageWhitelistTable.h"

#include "storage/Constants.h"

MessageWhitelistTable::MessageWhitelistTable(SQLDatabase* database)
    : SQLTable(database, Constants::kMessageWhitelistDBTableName),
      textIdField("textId", kSQLFieldTypeInteger, true, false),
      textField("text", kSQLFieldTypeText, false, false),
      usableField("usable", kSQLFieldTypeInteger, false, false),
      deletedField("deleted", kSQLFieldTypeInteger, false, false),
      parentIdField("parentId", kSQLFieldTypeInteger, false, false) {
    fields_ = {textIdField, textField, usableField, deletedField, parentIdField};
}
