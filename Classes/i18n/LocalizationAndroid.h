#pragma once

#include "i18n/Localization.h"

// The localization of the phone build: catalogues are read from the application package through the
// host's asset access (on the desktop, the desktop host's, which reads the resource root).
class LocalizationAndroid : public Localization {
public:
    LocalizationAndroid() = default;
    // `path` is a full path such as "assets/strings/pt.mo"; the first "assets/" is dropped to name the
    // asset.
    bool loadLocalizedTextsFile(const std::string& path) override;
};
