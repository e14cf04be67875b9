/*
 * Names the settings table and describes its columns, an integer id and one column per kind of
 * value.
 */
#include "storage/SettingsTable.h"

#include "storage/Constants.h"

SettingsTable::SettingsTable(SQLDatabase* database)
    : SQLTable(database, Constants::kSettingsDBTableName),
      settingField("setting", kSQLFieldTypeInteger, true, false),
      longField("long", kSQLFieldTypeInteger, false, false),
      realField("real", kSQLFieldTypeReal, false, false),
      stringField("string", kSQLFieldTypeText, false, false) {
    // Copies the members, which are constructed by this point.
    fields_ = {settingField, longField, realField, stringField};
}
