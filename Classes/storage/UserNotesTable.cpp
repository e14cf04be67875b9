/*
 * Declares the two columns of the notes table.
 */
#include "storage/UserNotesTable.h"

#include "storage/Constants.h"

UserNotesTable::UserNotesTable(SQLDatabase* database)
    : SQLTable(database, Constants::kUserNotesDBTableName),
      createdField("created", kSQLFieldTypeInteger, true, false),
      dataField("data", kSQLFieldTypeText, false, false) {
    // Copies the members, so it must follow their construction.
    fields_ = {createdField, dataField};
}
