#pragma once

#include <json/value.h>

#include <mutex>
#include <string>

namespace eng {

// Key-value user defaults kept in a JSON file. Thread-safe. Changes are written by flush(); a file that
// cannot be parsed is kept aside as "<file>.bad" at the next flush instead of being overwritten.
class Prefs {
public:
    static Prefs* instance();

    void setFile(const std::string& path);  // default: Files::instance()->writableDir() + "UserDefault.json"
    std::string file() const;
    std::string getString(const std::string& key, const std::string& def = "") const;
    void setString(const std::string& key, const std::string& value);
    bool getBool(const std::string& key, bool def = false) const;
    void setBool(const std::string& key, bool value);
    int getInt(const std::string& key, int def = 0) const;
    void setInt(const std::string& key, int value);
    float getFloat(const std::string& key, float def = 0.f) const;
    void setFloat(const std::string& key, float value);
    double getDouble(const std::string& key, double def = 0.0) const;
    void setDouble(const std::string& key, double value);
    bool has(const std::string& key) const;
    void remove(const std::string& key);
    bool flush();
    // Forgets the in-memory values so the next access reads the file again (tests simulate a restart).
    void reload();

private:
    Prefs() = default;
    void loadLocked() const;
    bool flushLocked();
    std::string pathLocked() const;

    mutable std::mutex mutex_;
    mutable bool loaded_ = false;
    mutable bool corrupt_ = false;
    mutable Json::Value values_{Json::objectValue};
    std::string path_;
    bool dirty_ = false;
};

}  // namespace eng
