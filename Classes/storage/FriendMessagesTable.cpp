/*
 * Defines the columns of the messages table and lists them for fields(). The list follows the
 * declaration order of the members, which the DAO relies on when it selects by this list and reads
 * rows by position.
 */
#include "storage/FriendMessagesTable.h"

#include "storage/Constants.h"

FriendMessagesTable::FriendMessagesTable(SQLDatabase* database)
    : SQLTable(database, Constants::kFriendMessagesDBTableName),
      messageIdField("messageId", kSQLFieldTypeInteger, true, false),
      subjectField("subject", kSQLFieldTypeText, false, false),
      messageField("message", kSQLFieldTypeText, false, false),
      isKeyedField("isKeyed", kSQLFieldTypeInteger, false, false),
      senderField("sender", kSQLFieldTypeText, false, false),
      sentDateField("sentDate", kSQLFieldTypeInteger, false, false),
      openedField("opened", kSQLFieldTypeInteger, false, false) {
    fields_ = {messageIdField, subjectField,  messageField, isKeyedField,
               senderField,    sentDateField, openedField};
}
