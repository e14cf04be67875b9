/*
 * Reads and writes settings of three value types through a SettingsDAO, backed by a table of
 * built-in defaults. A read hands the default to the DAO along with the setting, or returns it
 * directly when there is no DAO. A setter runs the change hook and returns true only after the DAO
 * has accepted the value.
 */
#include "storage/AppSettings.h"

#include "storage/SettingsDAO.h"

// Rows are found by their setting, so their order does not matter; if a setting were listed twice,
// the first row would win.
const AppSettings::DefaultSetting AppSettings::kDefaultSettings[] = {
    {kSettingParentalControl, 0, 0.0, ""},
};
const int AppSettings::kDefaultSettingsCount = sizeof(kDefaultSettings) / sizeof(kDefaultSettings[0]);

AppSettings::AppSettings() : dao_(new SettingsDAO()) {}

// Takes ownership of the DAO. With a null one, reads give the defaults and writes return false.
AppSettings::AppSettings(std::unique_ptr<SettingsDAO> dao) : dao_(std::move(dao)) {}

// Defined here because the header only forward-declares SettingsDAO, and unique_ptr needs the
// complete type to delete it.
AppSettings::~AppSettings() = default;

// Returns null for a setting without a row, which the getters below turn into 0, 0.0 or an empty
// string.
const AppSettings::DefaultSetting* AppSettings::findDefault(Setting setting) {
    for (int i = 0; i < kDefaultSettingsCount; ++i) {
        if (kDefaultSettings[i].setting == setting) {
            return &kDefaultSettings[i];
        }
    }
    return nullptr;
}

long AppSettings::getSettingDefaultLong(Setting setting) {
    const DefaultSetting* found = findDefault(setting);
    return found != nullptr ? found->defaultLong : 0;
}

double AppSettings::getSettingDefaultFloat(Setting setting) {
    const DefaultSetting* found = findDefault(setting);
    return found != nullptr ? found->defaultFloat : 0.0;
}

std::string AppSettings::getSettingDefaultString(Setting setting) {
    const DefaultSetting* found = findDefault(setting);
    return found != nullptr && found->defaultString != nullptr ? found->defaultString : "";
}

long AppSettings::readSettingLong(Setting setting) const {
    return dao_ ? dao_->readSetting(setting, getSettingDefaultLong(setting)) : getSettingDefaultLong(setting);
}

double AppSettings::readSettingFloat(Setting setting) const {
    return dao_ ? dao_->readSetting(setting, getSettingDefaultFloat(setting))
                : getSettingDefaultFloat(setting);
}

std::string AppSettings::readSettingString(Setting setting) const {
    return dao_ ? dao_->readSetting(setting, getSettingDefaultString(setting))
                : getSettingDefaultString(setting);
}

bool AppSettings::setSettingLong(Setting setting, long value) {
    if (!dao_ || !dao_->insertSetting(setting, value)) {
        return false;
    }
    handleSettingChange(setting);
    return true;
}

bool AppSettings::setSettingFloat(Setting setting, double value) {
    if (!dao_ || !dao_->insertSetting(setting, value)) {
        return false;
    }
    handleSettingChange(setting);
    return true;
}

bool AppSettings::setSettingString(Setting setting, const std::string& value) {
    if (!dao_ || !dao_->insertSetting(setting, value)) {
        return false;
    }
    handleSettingChange(setting);
    return true;
}

// Does nothing by default. An override runs after the DAO has taken the new value.
void AppSettings::handleSettingChange(Setting /*setting*/) {}
