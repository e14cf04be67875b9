/*
 * Replaces only the source of the bytes: the path becomes an asset name, and the inherited
 * readCatalogue does the locking and parsing.
 */
#include "i18n/LocalizationAndroid.h"

#include "host/AndroidUtils.h"

bool LocalizationAndroid::loadLocalizedTextsFile(const std::string& path) {
    static const std::string kAssets = "assets/";
    std::string asset = path;
    const size_t at = asset.find(kAssets);
    if (at != std::string::npos) {
        asset.erase(at, kAssets.size());
    }
    return readCatalogue(AndroidUtils::readAsset(asset));
}
