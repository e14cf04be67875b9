/*
 * Builds the descriptors of the id and gems columns and lists them in fields_, in that order, for
 * fields().
 */
#include "storage/GemsTransactionsTable.h"

#include "storage/Constants.h"

GemsTransactionsTable::GemsTransactionsTable(SQLDatabase* database)
    : SQLTable(database, Constants::kGemsTransactionsDBTableName),
      idField("id", kSQLFieldTypeInteger, true, false),
      gemsField("gems", kSQLFieldTypeInteger, false, false) {
    fields_ = {idField, gemsField};
}
