/*
 * Writes a table to a stream as one "name = value" line per field, after loading all the selected
 * rows into memory.
 */
#include "storage/TablePrinter.h"

#include <set>
#include <string>
#include <vector>

#include "storage/SQLTable.h"

void TablePrinter::print(SQLTable& table, std::ostream& out) {
    static const std::set<std::string> kSecretColumns = {"cachedPassword", "lastAccessToken"};
    std::vector<SQLValueSet> rows;
    table.select(true, rows);
    out << "Printing " << table.getName() << " contents:\n";
    for (SQLValueSet& row : rows) {
        for (const SQLField& field : table.fields()) {
            if (field.getType() == kSQLFieldTypeNone) {
                continue;
            }
            SQLValue value = row.value(field);
            std::string shown;
            if (kSecretColumns.count(field.getName()) != 0) {
                // The mask has a fixed width, so it does not give away the length of the secret.
                // An unset secret prints as nothing, which still tells it apart from a set one.
                shown = value.getText().empty() ? "" : "********";
            } else if (field.getType() == kSQLFieldTypeBlob) {
                shown = "<" + std::to_string(value.getBlob().getDataLength()) + " bytes>";
            } else {
                shown = value.getDataAsString();
            }
            out << "     " << field.getName() << " = " << shown << "\n";
        }
    }
    out.flush();
}
