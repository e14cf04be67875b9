/*
 * Defines the two columns of the comics table and lists them, url first, for fields().
 */
#include "storage/ComicsTable.h"

#include "storage/Constants.h"

ComicsTable::ComicsTable(SQLDatabase* database)
    : SQLTable(database, Constants::kComicsDBTableName),
      urlField("url", kSQLFieldTypeText, true, false),
      dateField("date", kSQLFieldTypeInteger, false, false) {
    fields_ = {urlField, dateField};
}
