/*
 * Converts between a cloud sync name and a typed local id. The parsing constructor and
 * syncFilenameFromLocal are inverses built on the same prefixes, so a prefix change affects both
 * directions. fromLocal fills an item directly, without parsing.
 */
#include "storage/SyncItem.h"

#include <regex>

SyncItem::SyncItem(const std::string& syncName, long syncDate) : syncDate_(syncDate) {
    static const std::regex kPatterns[] = {std::regex(std::string(kUserComicPrefix) + "_(.+)"),
                                           std::regex(std::string(kUserNotePrefix) + "_(.+)"),
                                           std::regex(std::string(kWallpaperPrefix) + "_(.+)")};
    static const Type kTypes[] = {kTypeUserComic, kTypeUserNote, kTypeWallpaper};
    for (size_t i = 0; i < 3; ++i) {
        std::smatch match;
        // "usercomic_12" gives kTypeUserComic and id "12". "usercomic_" matches nothing, since
        // (.+) needs at least one character, and the item keeps its invalid defaults.
        if (std::regex_search(syncName, match, kPatterns[i])) {
            type_ = kTypes[i];
            localId_ = match[1].str();
        }
    }
}

std::string SyncItem::syncFilenameFromLocal(const std::string& localId, Type type) {
    switch (type) {
        case kTypeUserComic:
            return std::string(kUserComicPrefix) + "_" + localId;
        case kTypeUserNote:
            return std::string(kUserNotePrefix) + "_" + localId;
        case kTypeWallpaper:
            return std::string(kWallpaperPrefix) + "_" + localId;
        default:
            return std::string();
    }
}

SyncItem SyncItem::fromLocal(const std::string& localId, Type type, long syncDate) {
    SyncItem item;
    item.localId_ = localId;
    item.type_ = type;
    item.syncDate_ = syncDate;
    return item;
}
