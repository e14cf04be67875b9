/*
 * Stores a setting as a row under its integer id, with one column for each kind of value. The
 * insertSetting overloads pick the column by building an SQLValue of its field and hand it to
 * write(); reads fetch the row through readRow() and take the column that matches the default's
 * type.
 */
#include "storage/SettingsDAO.h"

#include <vector>

SettingsDAO::SettingsDAO() : AbstractTableDAO<SettingsTable>(DatabaseFiles::appDatabaseName()) {}

SettingsDAO::SettingsDAO(SQLDatabase* database) : AbstractTableDAO<SettingsTable>(database) {}

bool SettingsDAO::write(int setting, const SQLValue& value) {
    if (!table_) {
        return false;
    }
    SQLValueSet values;
    values[table_->settingField] = setting;
    // The value carries its own field, which decides the column it lands in.
    values[value.field()] = value;
    return table_->insert(true, values);
}

bool SettingsDAO::insertSetting(int setting, long value) {
    // The table is tested first because its field is used to build the argument.
    return table_ && write(setting, SQLValue(table_->longField, &value));
}

bool SettingsDAO::insertSetting(int setting, double value) {
    return table_ && write(setting, SQLValue(table_->realField, &value));
}

bool SettingsDAO::insertSetting(int setting, const std::string& value) {
    return table_ && write(setting, SQLValue(table_->stringField, value));
}

bool SettingsDAO::readRow(int setting, SQLValueSet& row) const {
    if (!table_) {
        return false;
    }
    SQLValueSet where;
    where[table_->settingField] = setting;
    std::vector<SQLValueSet> rows;
    if (!table_->select(true, where, rows) || rows.empty()) {
        return false;
    }
    row = rows.front();
    return true;
}

long SettingsDAO::readSetting(int setting, long defaultValue) const {
    SQLValueSet row;
    // A row without a stored long gives 0 here, not the default: a setting last written as a
    // double reads as 0 through this overload.
    return readRow(setting, row) ? static_cast<long>(row[table_->longField].getInt()) : defaultValue;
}

double SettingsDAO::readSetting(int setting, double defaultValue) const {
    SQLValueSet row;
    return readRow(setting, row) ? row[table_->realField].getFloat() : defaultValue;
}

std::string SettingsDAO::readSetting(int setting, const std::string& defaultValue) const {
    SQLValueSet row;
    return readRow(setting, row) ? row[table_->stringField].getText() : defaultValue;
}

bool SettingsDAO::isSettingSet(int setting) const {
    SQLValueSet row;
    return readRow(setting, row);
}
