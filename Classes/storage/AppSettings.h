#pragma once

#include <memory>
#include <string>

class SettingsDAO;

// The app's settings with their built-in defaults.
class AppSettings {
public:
    enum Setting {
        kSettingParentalControl = 1,
    };

    struct DefaultSetting {
        Setting setting;
        long defaultLong;
        double defaultFloat;
        const char* defaultString;
    };
    static const DefaultSetting kDefaultSettings[];
    static const int kDefaultSettingsCount;

    AppSettings();
    // On a given app database (tests, or a caller that already holds one).
    explicit AppSettings(std::unique_ptr<SettingsDAO> dao);
    virtual ~AppSettings();

    long readSettingLong(Setting setting) const;
    double readSettingFloat(Setting setting) const;
    std::string readSettingString(Setting setting) const;

    static long getSettingDefaultLong(Setting setting);
    static double getSettingDefaultFloat(Setting setting);
    static std::string getSettingDefaultString(Setting setting);

    bool setSettingLong(Setting setting, long value);
    bool setSettingFloat(Setting setting, double value);
    bool setSettingString(Setting setting, const std::string& value);

protected:
    // Runs after every successful write.
    virtual void handleSettingChange(Setting setting);

private:
    static const DefaultSetting* findDefault(Setting setting);

    std::unique_ptr<SettingsDAO> dao_;
};
