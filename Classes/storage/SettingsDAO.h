#pragma once

#include <string>

#include "storage/AbstractTableDAO.h"
#include "storage/SettingsTable.h"

// Typed settings by id, on its own connection to the app database. Writing one type rewrites the
// whole row, so the other value columns become NULL.
class SettingsDAO : public AbstractTableDAO<SettingsTable> {
public:
    SettingsDAO();
    explicit SettingsDAO(SQLDatabase* database);

    bool insertSetting(int setting, long value);
    bool insertSetting(int setting, int value) { return insertSetting(setting, static_cast<long>(value)); }
    bool insertSetting(int setting, double value);
    bool insertSetting(int setting, const std::string& value);
    bool insertSetting(int setting, const char* value) {
        return insertSetting(setting, std::string(value ? value : ""));
    }

    // The stored value as the default's type, a NULL column as 0, 0.0 or ""; the default when
    // there is no row or the read fails.
    long readSetting(int setting, long defaultValue) const;
    long readSetting(int setting, int defaultValue) const {
        return readSetting(setting, static_cast<long>(defaultValue));
    }
    double readSetting(int setting, double defaultValue) const;
    std::string readSetting(int setting, const std::string& defaultValue) const;
    std::string readSetting(int setting, const char* defaultValue) const {
        return readSetting(setting, std::string(defaultValue ? defaultValue : ""));
    }

    bool isSettingSet(int setting) const;

private:
    bool readRow(int setting, SQLValueSet& row) const;
    bool write(int setting, const SQLValue& value);
};
