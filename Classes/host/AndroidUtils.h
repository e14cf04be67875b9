#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The host's utilities object and the engine's asset listing, as static calls. Each answers the empty
// value (false, 0, "", {}) when the host lacks the object or the method.
class AndroidUtils {
public:
    static std::string getAppVersion();
    static std::string getBuildVersion();
    static float getDensity();
    // `path` is a packaged picture, e.g. "wallpapers/hd/12.png".
    static bool setWallpaper(const std::string& path);
    // ARGB pixels row by row, top row first. False without calling the host when the sizes disagree.
    static bool shareImage(const std::vector<uint32_t>& argb, int width, int height);
    // A packaged file's bytes through the host's asset manager, by asset name (relative to the package's
    // asset root, without an "assets/" prefix). Empty when unreadable.
    static std::vector<unsigned char> readAsset(const std::string& path);
    // The file names in a packaged folder, in the host's order.
    static std::vector<std::string> getFilesInAssetsFolder(const std::string& folder);
};
