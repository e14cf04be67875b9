#pragma once

#include <memory>
#include <shared_mutex>
#include <string>

#include "engine/controls/Device.h"
#include "i18n/MoFileReader.h"

// The interface language and its translation catalogue. Texts in the code are Spanish and are the
// lookup keys; a language without a catalogue shows them unchanged. Lookups are safe from any thread
// (the host asks for its own texts from its thread); everything else runs on the drawing thread.
class Localization {
public:
    using Language = eng::Device::Lang;

    // Created on first use with the device's language: Portuguese devices load their catalogue, every
    // other device keeps Spanish.
    static Localization* getInstance();

    virtual ~Localization();

    Language currentLanguage() const;
    // Stores the language and loads its catalogue, if it has one, in place of the previous language's.
    void changeLanguage(Language language);
    std::string getLocalizedText(const std::string& text) const;
    // Reads a catalogue by its full path ("assets/..." for packaged files); true on success. A file that
    // cannot be read or parsed leaves the translations as they were.
    virtual bool loadLocalizedTextsFile(const std::string& path);
    // Base name of the language's application database: "app_data_" plus "es", "pt", "en" or nothing.
    std::string localizedAppDBName() const;

    // Puts this localization in the host's slot for its own texts (nativeGetLocalizedString).
    void registerHostProvider();

    int translationCount() const;

protected:
    Localization();
    // Parses `bytes` into the table; true when the reader answers success.
    bool readCatalogue(const std::vector<unsigned char>& bytes);

private:
    class HostProvider;

    mutable std::shared_mutex _mutex;
    Language _language = Language::Spanish;
    moFileLib::moFileReader _reader;
    std::unique_ptr<HostProvider> _hostProvider;
};

// "strings/en.mo" for English, "strings/pt.mo" for Portuguese, "" for every other language.
std::string moFilePathFromLanguage(Localization::Language language);
