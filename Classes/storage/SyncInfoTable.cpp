/*
 * Names the synchronisation table and describes its columns: a text name, an integer date and an
 * integer delete flag.
 */
#include "storage/SyncInfoTable.h"

#include "storage/Constants.h"

SyncInfoTable::SyncInfoTable(SQLDatabase* database)
    : SQLTable(database, Constants::kSynchronizationDBTableName),
      syncNameField("syncName", kSQLFieldTypeText, true, false),
      syncDateField("syncDate", kSQLFieldTypeInteger, false, false),
      deleteFlagField("deleteFlag", kSQLFieldTypeInteger, false, false) {
    // Copies the members constructed above.
    fields_ = {syncNameField, syncDateField, deleteFlagField};
}
