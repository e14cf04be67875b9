/*
 * Builds the names and paths of the database files. The app database name depends on the language
 * code, which comes from a replaceable provider shared by the whole process and guarded by one
 * mutex. The user database name comes from the encoded username.
 */
#include "storage/DatabaseFiles.h"

#include <mutex>

#include "engine/Files.h"
#include "storage/Constants.h"

namespace {

std::mutex& providerMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<std::string()>& languageProvider() {
    static std::function<std::string()> provider;
    return provider;
}

}  // namespace

std::string DatabaseFiles::appDatabaseName() {
    return std::string(Constants::kAppDataDBFilenamePrefix) + languageCode();
}

std::string DatabaseFiles::userDatabaseName(const std::string& username) {
    return encodeUsername(username) + Constants::kUserDataDBFilenameSuffix;
}

std::string DatabaseFiles::pathFor(const std::string& filename) {
    return eng::Files::instance()->writableDir() + filename;
}

std::string DatabaseFiles::encodeUsername(const std::string& username) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(username.size());
    for (char c : username) {
        auto byte = static_cast<unsigned char>(c);
        // '%' is escaped too, so that two usernames cannot share a file: "a/b" gives "a%2Fb",
        // while a literal "a%2Fb" gives "a%252Fb".
        if (byte < 0x20 || byte == 0x7f || c == '/' || c == '\\' || c == '%') {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0f];
        } else {
            encoded += c;
        }
    }
    return encoded;
}

void DatabaseFiles::setLanguageCodeProvider(std::function<std::string()> provider) {
    std::lock_guard<std::mutex> lock(providerMutex());
    languageProvider() = std::move(provider);
}

std::string DatabaseFiles::languageCode() {
    std::function<std::string()> provider;
    {
        // Only the copy is made under the lock. The provider runs after it is released, so it may
        // itself call into this class without deadlocking.
        std::lock_guard<std::mutex> lock(providerMutex());
        provider = languageProvider();
    }
    std::string code = provider ? provider() : std::string();
    // An empty code from the provider also falls back to "es", so the app database name does not
    // end at its prefix.
    return code.empty() ? std::string("es") : code;
}
