/*
 * Brings one table to its declared schema before use, opening its database first if needed.
 */
#include "storage/TableOpener.h"

#include "storage/SQLTable.h"

bool TableOpener::prepare(SQLTable& table) {
    SQLDatabase* database = table.database();
    if (database == nullptr || (!database->isOpen() && !database->open())) {
        return false;
    }
    if (!table.exists()) {
        return table.create();
    }
    // Runs before the check, so a table that only lacked new columns is not rebuilt.
    table.fixSchema();
    switch (table.checkSchemaState()) {
        case SQLTable::SchemaState::kMatches:
            return true;
        case SQLTable::SchemaState::kCheckFailed:
            return false;
        case SQLTable::SchemaState::kDiffers:
            break;
    }
    if (table.keepsUserData()) {
        return table.migrateSchema();
    }
    return table.drop() && table.create();
}
