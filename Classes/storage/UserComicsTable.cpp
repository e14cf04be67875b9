/*
 * Declares the columns of the comics table, with created as the key the DAO looks rows up by.
 */
#include "storage/UserComicsTable.h"

#include "storage/Constants.h"

UserComicsTable::UserComicsTable(SQLDatabase* database)
    : SQLTable(database, Constants::kUserComicsDBTableName),
      createdField("created", kSQLFieldTypeInteger, true, false),
      editedField("edited", kSQLFieldTypeInteger, false, false),
      dataField("data", kSQLFieldTypeText, false, false),
      previewField("preview", kSQLFieldTypeBlob, false, false) {
    // Runs after the members are built, since it copies them.
    fields_ = {createdField, editedField, dataField, previewField};
}
