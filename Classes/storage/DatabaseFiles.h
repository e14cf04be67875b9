#pragma once

#include <functional>
#include <string>

// The one place that names the database files in the writable directory.
class DatabaseFiles {
public:
    // "app_data_" followed by the language code of the interface ("es" until a provider is set).
    static std::string appDatabaseName();
    // The username made safe for a file name, followed by "_data".
    static std::string userDatabaseName(const std::string& username);
    // The writable directory followed by `filename`.
    static std::string pathFor(const std::string& filename);

    // '/', '\\', '%', NUL and control characters become "%XX"; every other byte stays as it is, so
    // names that were always safe keep their existing files.
    static std::string encodeUsername(const std::string& username);

    // The localization sets this to answer the code of the language in use.
    static void setLanguageCodeProvider(std::function<std::string()> provider);
    static std::string languageCode();
};
