/*
 * Wraps calls on the host's utilities object as plain static functions, turning a call that could
 * not be made into an empty value. Most go through callUtils; readAsset needs two steps, and the
 * folder listing calls a static method of another host class instead.
 */
#include "host/AndroidUtils.h"

#include "host/HostActivity.h"
#include "host/HostBridge.h"
#include "host/HostClasses.h"

namespace {

// A null utilities object needs no test here: the bridge logs the call as missing and answers
// nullopt.
std::optional<HostValue> callUtils(const char* method, const char* descriptor,
                                   std::vector<HostValue> args = {}) {
    return HostBridge::sharedInstance()->call(HostActivity::androidUtils(), method, descriptor, args);
}

}  // namespace

std::string AndroidUtils::getAppVersion() {
    std::optional<HostValue> r = callUtils("getAppVersion", HostClasses::kStringQuery);
    return r ? r->asString() : std::string();
}

std::string AndroidUtils::getBuildVersion() {
    std::optional<HostValue> r = callUtils("getBuildVersion", HostClasses::kStringQuery);
    return r ? r->asString() : std::string();
}

// Zero stands for "unknown", so a caller must check it before dividing by the density.
float AndroidUtils::getDensity() {
    std::optional<HostValue> r = callUtils("getDensity", HostClasses::kFloatQuery);
    return r ? r->asFloat() : 0.f;
}

bool AndroidUtils::setWallpaper(const std::string& path) {
    return callUtils("setWallpaper", HostClasses::kStringArg, {HostValue::ofString(path)}).has_value();
}

bool AndroidUtils::shareImage(const std::vector<uint32_t>& argb, int width, int height) {
    // Signs are tested first, since a negative int cast to size_t would become a huge number. The
    // casts come before the product so that it is not computed in int: 50000 by 50000 is
    // 2500000000, beyond a 32-bit int.
    if (width <= 0 || height <= 0 ||
        argb.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
        HostBridge::sharedInstance()->log("AndroidUtils.shareImage: pixel count does not match the size");
        return false;
    }
    // Java ints are signed, so each pixel keeps its bits but may change its value: 0xFFFFFFFF
    // becomes -1.
    std::vector<int32_t> pixels(argb.begin(), argb.end());
    return callUtils(
               "shareImage", HostClasses::kPixelsArgs,
               {HostValue::ofIntArray(std::move(pixels)), HostValue::ofInt(width), HostValue::ofInt(height)})
        .has_value();
}

// Gets the asset manager from the utilities object, then has the bridge read through it. An empty
// result can mean either a failed read or a file with no bytes.
std::vector<unsigned char> AndroidUtils::readAsset(const std::string& path) {
    std::optional<HostValue> manager = callUtils("getAssetManager", HostClasses::kGetAssetManager);
    if (!manager) {
        return {};
    }
    std::optional<std::vector<unsigned char>> bytes =
        HostBridge::sharedInstance()->readAsset(manager->asObject(), path);
    return bytes ? std::move(*bytes) : std::vector<unsigned char>();
}

std::vector<std::string> AndroidUtils::getFilesInAssetsFolder(const std::string& folder) {
    std::optional<HostValue> r =
        HostBridge::sharedInstance()->callStatic(HostClasses::kEngineHelper, "getFilesInAssetsFolder",
                                                 HostClasses::kListFolder, {HostValue::ofString(folder)});
    return r ? r->asStringArray() : std::vector<std::string>();
}
