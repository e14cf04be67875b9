/*
 * Describes the settings table both as public fields, used as keys into value sets, and as the
 * list returned by fields().
 */
#pragma once

#include <vector>

#include "storage/SQLTable.h"

// The app's typed settings, in the app database.
class SettingsTable : public SQLTable {
public:
    explicit SettingsTable(SQLDatabase* database);

    const std::vector<SQLField>& fields() const override { return fields_; }
    bool keepsUserData() const override { return true; }

    const SQLField settingField;
    const SQLField longField;
    const SQLField realField;
    const SQLField stringField;

private:
    std::vector<SQLField> fields_;
};
