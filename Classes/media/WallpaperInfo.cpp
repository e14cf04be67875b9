/*
 * Ties a wallpaper's id, full path and ownership together and derives the id from a thumbnail's
 * name.
 */
#include "media/WallpaperInfo.h"

WallpaperInfo::WallpaperInfo(const std::string& folder, const std::string& id, bool unlocked)
    : item_(id), id_(id), fullPath_(folder + "/" + id), unlocked_(unlocked) {}

WallpaperInfo* WallpaperInfo::create(const std::string& folder, const std::string& id, bool unlocked) {
    auto* info = new WallpaperInfo(folder, id, unlocked);
    info->autorelease();
    return info;
}

std::string WallpaperInfo::idForThumbnail(const std::string& thumbnail) {
    const size_t at = thumbnail.rfind(".jpg");
    if (at == std::string::npos) {
        return thumbnail;
    }
    // Text after the extension is kept: "a.jpg.old" becomes "a.png.old". The 4 is the length of
    // ".jpg".
    return thumbnail.substr(0, at) + ".png" + thumbnail.substr(at + 4);
}
