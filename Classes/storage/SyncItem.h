#pragma once

#include <string>

// One item of user content under synchronisation, named in the cloud folder by its sync name:
// the type's prefix, "_" and the local id.
class SyncItem {
public:
    enum Type { kTypeUnknown = -1, kTypeUserComic = 0, kTypeUserNote = 1, kTypeWallpaper = 2 };

    static constexpr const char* kUserComicPrefix = "usercomic";
    static constexpr const char* kUserNotePrefix = "usernote";
    static constexpr const char* kWallpaperPrefix = "wallpaper";

    SyncItem() = default;
    // Parses the sync name; an unrecognised name gives an invalid item.
    SyncItem(const std::string& syncName, long syncDate);

    static std::string syncFilenameFromLocal(const std::string& localId, Type type);
    static SyncItem fromLocal(const std::string& localId, Type type, long syncDate = 0);

    std::string getSyncFilename() const { return syncFilenameFromLocal(localId_, type_); }
    bool isValid() const { return !localId_.empty() && type_ != kTypeUnknown; }
    const std::string& getLocalId() const { return localId_; }
    Type getType() const { return type_; }
    long getSyncDate() const { return syncDate_; }

    bool operator==(const SyncItem& other) const { return getSyncFilename() == other.getSyncFilename(); }
    bool operator!=(const SyncItem& other) const { return !(*this == other); }

private:
    std::string localId_;
    Type type_ = kTypeUnknown;
    long syncDate_ = 0;
};
