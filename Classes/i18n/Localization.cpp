/*
 * Keeps the current language and its translation table behind one shared mutex: lookups take it
 * shared, changes take it exclusively. A language change clears the old table, turns the language
 * into a file path and loads that file through the virtual loadLocalizedTextsFile, which ends in
 * readCatalogue. Host requests for texts arrive through a small provider object and use the same
 * lookup.
 */
#include "i18n/Localization.h"

#include <mutex>

#include "engine/Files.h"
#include "host/HostCallbacks.h"

// Adapter between the host's callback slot and getLocalizedText. The plain owner pointer stays
// valid because the owner holds this object in a unique_ptr.
class Localization::HostProvider : public HostLocalizationProvider {
public:
    explicit HostProvider(Localization* owner) : _owner(owner) {}
    std::string hostLocalizedString(const std::string& key) override { return _owner->getLocalizedText(key); }

private:
    Localization* _owner;
};

std::string moFilePathFromLanguage(Localization::Language language) {
    switch (language) {
        case Localization::Language::English:
            return "strings/en.mo";
        case Localization::Language::Portuguese:
            return "strings/pt.mo";
        default:
            return "";
    }
}

Localization::Localization() : _hostProvider(std::make_unique<HostProvider>(this)) {}

Localization::~Localization() {
    // The slot was given a plain pointer, so it is cleared before _hostProvider is destroyed.
    HostCallbacks::sharedInstance()->localizationSlot().clear(_hostProvider.get());
}

Localization::Language Localization::currentLanguage() const {
    std::shared_lock<std::shared_mutex> lock(_mutex);
    return _language;
}

void Localization::changeLanguage(Language language) {
    {
        // The lock covers only this block because readCatalogue takes the same non-recursive
        // mutex; holding it through the load would deadlock. A lookup that falls between the two
        // steps of a real switch finds an empty table and returns its key.
        std::unique_lock<std::shared_mutex> lock(_mutex);
        // A catalogue belongs to its language: switching must not keep the previous one's translations.
        if (language != _language) {
            _reader.ClearTable();
        }
        _language = language;
    }
    const std::string file = moFilePathFromLanguage(language);
    if (file.empty()) {
        return;
    }
    const std::string full = eng::Files::instance()->resolve(file);
    if (!full.empty()) {
        loadLocalizedTextsFile(full);
    }
}

std::string Localization::getLocalizedText(const std::string& text) const {
    std::shared_lock<std::shared_mutex> lock(_mutex);
    return _reader.Lookup(text);
}

bool Localization::loadLocalizedTextsFile(const std::string& path) {
    return readCatalogue(eng::Files::instance()->readBytes(path));
}

bool Localization::readCatalogue(const std::vector<unsigned char>& bytes) {
    // An unreadable file arrives as no bytes and is turned away before the exclusive lock would
    // hold up lookups.
    if (bytes.empty()) {
        return false;
    }
    std::unique_lock<std::shared_mutex> lock(_mutex);
    return _reader.ReadBytes(bytes) == moFileLib::moFileReader::EC_SUCCESS;
}

std::string Localization::localizedAppDBName() const {
    switch (currentLanguage()) {
        case Language::Spanish:
            return "app_data_es";
        case Language::Portuguese:
            return "app_data_pt";
        case Language::English:
            return "app_data_en";
    }
    return "app_data_";
}

void Localization::registerHostProvider() {
    HostCallbacks::sharedInstance()->localizationSlot().set(_hostProvider.get());
}

int Localization::translationCount() const {
    std::shared_lock<std::shared_mutex> lock(_mutex);
    return _reader.GetNumStrings();
}
